// The patch-bridge library (kv.dll) through which the game's updater publishes
// its progress. The launcher binds its fifteen exports once at start-up and
// calls only the readers; every entry is null when missing and every caller
// tests it first.
#pragma once

#include <filesystem>
#include <string>

#if defined(_WIN32)
#define PATCH_BRIDGE_CALL __cdecl
#else
#define PATCH_BRIDGE_CALL
#endif

namespace patch_bridge {

// The exports' signatures (C calling convention; int is 32-bit).
using SetIntFn = void(PATCH_BRIDGE_CALL*)(int value);
using GetIntFn = int(PATCH_BRIDGE_CALL*)();
using SetTextFn = void(PATCH_BRIDGE_CALL*)(const char* text);
using GetTextFn = int(PATCH_BRIDGE_CALL*)(char* buffer, int capacity);
using SetWindowHandleFn = void(PATCH_BRIDGE_CALL*)(void* window);
// Returns the standard-library string by value: it ties the library to the
// launcher's compiler and runtime, which the bridge is built with.
using GetValueFn = std::string(PATCH_BRIDGE_CALL*)(const char* key);
using SetValueFn = void(PATCH_BRIDGE_CALL*)(const char* key, const char* value);

}  // namespace patch_bridge

struct PatchBridge {
  void* module = nullptr;
  patch_bridge::SetIntFn SetCurrentPatchPercentage = nullptr;
  patch_bridge::GetIntFn GetCurrentPatchPercentage = nullptr;
  patch_bridge::SetIntFn SetCurrentPatchState = nullptr;
  patch_bridge::GetIntFn GetCurrentPatchState = nullptr;
  patch_bridge::SetIntFn SetTotalPatchState = nullptr;
  patch_bridge::GetIntFn GetTotalPatchState = nullptr;
  patch_bridge::SetTextFn SetPatchStateMessage = nullptr;
  patch_bridge::GetTextFn GetPatchStateMessage = nullptr;
  patch_bridge::SetTextFn SetPatchErrorMessage = nullptr;
  patch_bridge::GetTextFn GetPatchErrorMessage = nullptr;
  patch_bridge::SetWindowHandleFn SetLauncherWindowHandle = nullptr;
  patch_bridge::SetIntFn SetPatchIsDone = nullptr;
  patch_bridge::GetIntFn GetPatchIsDone = nullptr;
  patch_bridge::GetValueFn GetValue = nullptr;
  patch_bridge::SetValueFn SetValue = nullptr;
};

// The process-wide bridge that BindPatchBridge fills.
PatchBridge& ThePatchBridge();

// Loads the library at `library` and looks the fifteen exports up in order.
// False, with every entry null, when the library cannot be loaded. The library
// is never unloaded.
bool BindPatchBridgeFrom(const std::filesystem::path& library, PatchBridge& bridge);

// Binds "kv.dll" from the launcher's own folder (never from the current
// directory) into ThePatchBridge().
bool BindPatchBridge();
