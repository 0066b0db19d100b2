// Reading a whole XML file into a document, the same way for every file the
// launcher reads: the bytes are read first, then parsed with the XML
// library's default options and automatic encoding detection.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include <pugixml.hpp>

// The largest file the launcher reads. Its files are a few hundred bytes;
// a bigger one is damaged or hostile and is not read at all.
inline constexpr std::size_t kMaxXmlFileBytes = 1024 * 1024;

enum class XmlFileStatus {
  kParsed,      // the whole file parsed; a file without elements counts
  kCannotOpen,  // the file could not be opened, for whatever reason
  kReadError,   // opened, but reading it failed; the document is empty
  kTooLarge,    // longer than kMaxXmlFileBytes; the document is empty
  kParseError,  // malformed or out of memory; the document holds what parsed
};

// Opens `file` through the wide-character file API.
XmlFileStatus LoadXmlFile(const std::filesystem::path& file, pugi::xml_document& document);

// Opens `file`, narrow text in the ANSI code page, through the narrow file API.
XmlFileStatus LoadXmlFileNarrow(const std::string& file, pugi::xml_document& document);
