// Reading a whole XML file into a document, the same way for every file the
// launcher reads: the bytes are read first, then parsed with the XML
// library's default options and automatic encoding detection.
#pragma once

#include <filesystem>
#include <string>

#include <pugixml.hpp>

enum class XmlFileStatus {
  kParsed,      // the whole file parsed; a file without elements counts
  kCannotOpen,  // the file could not be opened, for whatever reason
  kReadError,   // opened, but reading it failed; the document is empty
  kParseError,  // malformed or out of memory; the document holds what parsed
};

// Opens `file` through the wide-character file API.
XmlFileStatus LoadXmlFile(const std::filesystem::path& file, pugi::xml_document& document);

// Opens `file`, narrow text in the ANSI code page, through the narrow file API.
XmlFileStatus LoadXmlFileNarrow(const std::string& file, pugi::xml_document& document);
