// The launcher's remembered settings: whether to remember the player's ID, and
// that ID, kept in "Launcher.Properties" in the game's System folder. Read
// once at start-up, written back whenever the dialog changes them.
#pragma once

#include <string>
#include <string_view>

#include <pugixml.hpp>

struct LauncherProperties {
  bool remember = false;
  // The remembered player ID, in the ANSI code page, stored and read back as
  // these very bytes.
  std::string id;
  // The file, narrow text; set by LoadLauncherProperties.
  std::string path;
  // The document as last read or built; saving writes it back, so whatever
  // else the file held survives.
  pugi::xml_document document;
  // True once LoadLauncherProperties succeeded; nothing is saved before.
  bool loaded = false;
};

// The folder start-up loads from, relative to the launcher's folder.
inline constexpr char kPropertiesFolder[] = "..\\System";

// The file in `folder`: backslashes become '/', and a '/' joins the name
// unless the folder is empty or already ends in '/' or ':'.
std::string LauncherPropertiesPath(std::string_view folder);

// Reads the file in `folder` into `properties`; a value whose element is
// missing or empty is left as it was, and a malformed file gives what parsed.
// When the file cannot be opened, or is larger than kMaxXmlFileBytes, a
// fresh one is written from the current values. False only when that write fails; `loaded` then stays false.
bool LoadLauncherProperties(std::string_view folder, LauncherProperties& properties);

// Puts `remember` and `id` into the held document, each as the one text of
// its element, and writes it to `path`.
// The old file is replaced only once the new one is wholly on disk: false
// when any step fails, and the old file is then left untouched.
bool SaveLauncherProperties(LauncherProperties& properties);

std::string GetRememberedId(const LauncherProperties& properties);
