#include "config/xml_file.h"

#include <fstream>

namespace {

// Reads the rest of `stream`, at most kMaxXmlFileBytes. The file is read
// here rather than by the XML library so that a read error, or a path naming
// a folder, is seen as one instead of as a file of absurd size.
XmlFileStatus ReadAll(std::ifstream& stream, std::string& contents) {
  char chunk[16384];
  while (stream.read(chunk, sizeof chunk) || stream.gcount() > 0) {
    const size_t read = static_cast<size_t>(stream.gcount());
    if (read > kMaxXmlFileBytes - contents.size()) return XmlFileStatus::kTooLarge;
    contents.append(chunk, read);
  }
  return stream.bad() ? XmlFileStatus::kReadError : XmlFileStatus::kParsed;
}

// The encoding is detected from a byte-order mark or the first characters,
// otherwise UTF-8. The XML library would also honour a Latin-1 encoding named
// in the declaration; the launcher reads such a file as UTF-8 like any other,
// so a file that starts with a declaration is parsed as UTF-8 outright.
pugi::xml_encoding DetectEncoding(const std::string& contents) {
  return contents.compare(0, 4, "<?xm") == 0 ? pugi::encoding_utf8 : pugi::encoding_auto;
}

XmlFileStatus Parse(std::ifstream& stream, pugi::xml_document& document) {
  if (!stream.is_open()) return XmlFileStatus::kCannotOpen;
  std::string contents;
  if (XmlFileStatus read = ReadAll(stream, contents); read != XmlFileStatus::kParsed) return read;
  pugi::xml_parse_result result =
      document.load_buffer(contents.data(), contents.size(), pugi::parse_default, DetectEncoding(contents));
  // A document without any element, such as a zero-byte file, is a valid
  // empty document to the launcher: its values simply are not there.
  if (result.status == pugi::status_ok || result.status == pugi::status_no_document_element) {
    return XmlFileStatus::kParsed;
  }
  return XmlFileStatus::kParseError;
}

}  // namespace

XmlFileStatus LoadXmlFile(const std::filesystem::path& file, pugi::xml_document& document) {
  std::ifstream stream(file, std::ios::binary);
  return Parse(stream, document);
}

XmlFileStatus LoadXmlFileNarrow(const std::string& file, pugi::xml_document& document) {
  std::ifstream stream(file.c_str(), std::ios::binary);
  return Parse(stream, document);
}
