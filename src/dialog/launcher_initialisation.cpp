#include "dialog/launcher_initialisation.h"

#include <fstream>

#include "platform/text_encoding.h"

bool ProbeMarkerFile(const std::filesystem::path& file) {
  std::ifstream marker(file);
  return marker.is_open();
}

bool RestoreRememberedId(LauncherView& view, const LauncherProperties* properties) {
  if (!properties || !properties->loaded || !properties->remember) return false;
  view.SetRememberTicked(true);
  // The ID is kept in the ANSI code page, as the narrow window call takes it.
  const std::string id = GetRememberedId(*properties);
  view.SetControlText(LauncherControl::kLoginIdBox, platform::AnsiToWide(id));
  return !id.empty();
}
