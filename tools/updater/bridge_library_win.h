// The updater's hold on kv.dll, loaded by full path from the launcher's
// folder, so that it shares the launcher's bridge and never picks up another
// copy through the library search.
#pragma once

#include <windows.h>

#include <filesystem>
#include <string>

#include "base/owners_win.h"
#include "services/patch_bridge.h"

namespace updater {

class BridgeLibrary {
 public:
  BridgeLibrary() = default;
  ~BridgeLibrary();
  BridgeLibrary(const BridgeLibrary&) = delete;
  BridgeLibrary& operator=(const BridgeLibrary&) = delete;

  // Loads exactly `library` and looks up the setters and readers. False when
  // it cannot be loaded.
  bool Load(const std::filesystem::path& library);
  bool IsLoaded() const { return static_cast<bool>(module_); }

  // Each call does nothing (or answers 0 / empty) when its export is missing.
  void SetTotalPatchState(int value) const;
  void SetCurrentPatchState(int value) const;
  void SetCurrentPatchPercentage(int value) const;
  void SetPatchStateMessage(const std::string& ansi_text) const;
  void SetPatchErrorMessage(const std::string& ansi_text) const;
  void SetPatchIsDone(int done) const;
  void SetValue(const std::string& key, const std::string& value) const;
  std::string GetValue(const std::string& key) const;
  // The window the launcher handed over, null when none (or no such export).
  void* LauncherWindow() const;

 private:
  using GetWindowFn = void*(__cdecl*)();

  UniqueModule module_;
  patch_bridge::SetIntFn set_total_ = nullptr;
  patch_bridge::SetIntFn set_state_ = nullptr;
  patch_bridge::SetIntFn set_percentage_ = nullptr;
  patch_bridge::SetTextFn set_message_ = nullptr;
  patch_bridge::SetTextFn set_error_ = nullptr;
  patch_bridge::SetIntFn set_done_ = nullptr;
  patch_bridge::SetValueFn set_value_ = nullptr;
  patch_bridge::GetValueFn get_value_ = nullptr;
  GetWindowFn get_window_ = nullptr;
};

}  // namespace updater
