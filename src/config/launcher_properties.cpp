#include "config/launcher_properties.h"

#include <filesystem>

#include "config/xml_file.h"
#include "platform/file_replace.h"
#include "platform/text_encoding.h"

namespace {

constexpr char kRememberQuery[] = "/LauncherProperties/Remember";
constexpr char kIdQuery[] = "/LauncherProperties/Id";

const char* RememberText(bool remember) { return remember ? "1" : "0"; }

class StringWriter : public pugi::xml_writer {
 public:
  void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
  std::string text;
};

// The file's path as the file system names it. The launcher keeps it as ANSI
// text, the name the narrow file API resolves.
std::filesystem::path FilePath(const std::string& ansi_path) {
  return std::filesystem::u8path(platform::WideToUtf8(platform::AnsiToWide(ansi_path)));
}

// The written form: tab indentation, LF line ends, no byte-order mark and a
// declaration without an encoding.
bool WriteDocument(const LauncherProperties& properties) {
  StringWriter writer;
  properties.document.save(writer, "\t", pugi::format_default, pugi::encoding_utf8);
  return platform::WriteFileAtomically(FilePath(properties.path), writer.text);
}

bool BuildFreshDocument(LauncherProperties& properties) {
  pugi::xml_document& document = properties.document;
  document.reset();
  pugi::xml_node root = document.append_child("LauncherProperties");
  if (!root) return false;
  pugi::xml_node remember = root.append_child("Remember").append_child(pugi::node_pcdata);
  pugi::xml_node id = root.append_child("Id").append_child(pugi::node_pcdata);
  return remember.set_value(RememberText(properties.remember)) && id.set_value(properties.id.c_str());
}

// The first child of the first element that `query` selects; empty when there
// is no such element or it has no child.
pugi::xml_node FirstChildOf(const pugi::xml_document& document, const char* query) {
  return document.select_node(query).node().first_child();
}

// Gives the element one text child holding `value`. The reader skips
// comments and processing instructions, so a text around one of them is
// held as several pieces: setting only the first would merge the new value
// with the rest on the next read. An absent element is not created.
enum class ElementChild { kReplace, kKeep };
void StoreValue(pugi::xml_document& document, const char* query, const char* value, ElementChild element_child) {
  pugi::xml_node element = document.select_node(query).node();
  if (!element) return;
  if (element_child == ElementChild::kKeep && element.first_child().type() == pugi::node_element) return;
  while (pugi::xml_node child = element.first_child()) element.remove_child(child);
  element.append_child(pugi::node_pcdata).set_value(value);
}

}  // namespace

std::string LauncherPropertiesPath(std::string_view folder) {
  std::string path(folder);
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  if (!path.empty() && path.back() != '/' && path.back() != ':') path += '/';
  return path + "Launcher.Properties";
}

bool LoadLauncherProperties(std::string_view folder, LauncherProperties& properties) {
  properties.path = LauncherPropertiesPath(folder);
  properties.document.reset();

  // A read error or a malformed file goes on with what was read: the values
  // found are used, and the next save rewrites the file from them. A file
  // too large to read counts as absent: a fresh one takes its place.
  const XmlFileStatus status = LoadXmlFileNarrow(properties.path, properties.document);
  if (status == XmlFileStatus::kCannotOpen || status == XmlFileStatus::kTooLarge) {
    if (!BuildFreshDocument(properties) || !WriteDocument(properties)) return false;
  }

  if (pugi::xml_node remember = FirstChildOf(properties.document, kRememberQuery)) {
    properties.remember = std::string_view(remember.value()) != "0";
  }
  if (pugi::xml_node id = FirstChildOf(properties.document, kIdQuery)) {
    properties.id = id.value();
  }
  properties.loaded = true;
  return true;
}

bool SaveLauncherProperties(LauncherProperties& properties) {
  // A Remember whose first child is an element is not a value the launcher
  // wrote, and stays as it is; the ID is always written whole.
  StoreValue(properties.document, kRememberQuery, RememberText(properties.remember), ElementChild::kKeep);
  StoreValue(properties.document, kIdQuery, properties.id.c_str(), ElementChild::kReplace);
  return WriteDocument(properties);
}

std::string GetRememberedId(const LauncherProperties& properties) { return properties.id; }
