#include "dialog/remembered_id.h"

#include "platform/text_encoding.h"

bool RestoreRememberedId(LauncherView& view, const LauncherProperties* properties) {
  if (!properties || !properties->loaded || !properties->remember) return false;
  view.SetRememberTicked(true);
  // The ID is kept in the ANSI code page, as the narrow window call takes it.
  const std::string id = GetRememberedId(*properties);
  view.SetControlText(LauncherControl::kLoginIdBox, platform::AnsiToWide(id));
  return !id.empty();
}
