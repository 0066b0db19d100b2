/*
 * Forwards the updater's progress, messages and values to kv.dll through function pointers. Load
 * fills them once, and the object keeps the library loaded because they point into it. Before
 * Load, or when an export is missing, a pointer is null and its wrapper falls back quietly.
 */
#include "updater/bridge_library_win.h"

namespace updater {
namespace {

// Fn is deduced from the member being filled. Nothing checks the export's real signature, so the
// member's type must match it.
template <typename Fn>
void Look(HMODULE module, const char* name, Fn& entry) {
  entry = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace

BridgeLibrary::~BridgeLibrary() = default;

bool BridgeLibrary::Load(const std::filesystem::path& library) {
  // A second call keeps the first library, even when given another path.
  if (module_) return true;
  // With this flag the library's own dependencies are searched for in its folder, which requires
  // an absolute path.
  module_.Reset(LoadLibraryExW(library.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
  if (!module_) return false;
  HMODULE module = module_.Get();
  Look(module, "SetTotalPatchState", set_total_);
  Look(module, "SetCurrentPatchState", set_state_);
  Look(module, "SetCurrentPatchPercentage", set_percentage_);
  Look(module, "SetPatchStateMessage", set_message_);
  Look(module, "SetPatchErrorMessage", set_error_);
  Look(module, "SetPatchIsDone", set_done_);
  Look(module, "SetValue", set_value_);
  Look(module, "GetValue", get_value_);
  Look(module, "GetLauncherWindowHandle", get_window_);
  // Missing exports do not count as a failure.
  return true;
}

void BridgeLibrary::SetTotalPatchState(int value) const {
  if (set_total_) set_total_(value);
}

void BridgeLibrary::SetCurrentPatchState(int value) const {
  if (set_state_) set_state_(value);
}

void BridgeLibrary::SetCurrentPatchPercentage(int value) const {
  if (set_percentage_) set_percentage_(value);
}

void BridgeLibrary::SetPatchStateMessage(const std::string& ansi_text) const {
  if (set_message_) set_message_(ansi_text.c_str());
}

void BridgeLibrary::SetPatchErrorMessage(const std::string& ansi_text) const {
  if (set_error_) set_error_(ansi_text.c_str());
}

void BridgeLibrary::SetPatchIsDone(int done) const {
  if (set_done_) set_done_(done);
}

void BridgeLibrary::SetValue(const std::string& key, const std::string& value) const {
  if (set_value_) set_value_(key.c_str(), value.c_str());
}

std::string BridgeLibrary::GetValue(const std::string& key) const {
  // A std::string crosses the library boundary here, so both sides need compatible runtimes.
  return get_value_ ? get_value_(key.c_str()) : std::string();
}

void* BridgeLibrary::LauncherWindow() const { return get_window_ ? get_window_() : nullptr; }

}  // namespace updater
