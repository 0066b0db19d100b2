/*
 * Fills a table of function pointers from the bridge library beside the executable.
 * BindPatchBridge works out the path and passes the shared table to BindPatchBridgeFrom, which
 * clears it, opens the library and looks up each export by name. Until a binding succeeds, the
 * table's entries are null.
 */
#include "services/patch_bridge.h"

#include "platform/dynamic_library.h"
#include "platform/process_paths.h"

namespace {

template <typename Fn>
void Look(const platform::DynamicLibrary& library, const char* name, Fn& entry) {
  // The cast is unchecked: the pointer type in PatchBridge must match the export's real signature,
  // or calls through it are undefined.
  entry = reinterpret_cast<Fn>(library.Symbol(name));
}

#if defined(_WIN32)
constexpr const char* kBridgeFileName = "kv.dll";
#else
constexpr const char* kBridgeFileName = "libkv.so";
#endif

}  // namespace

PatchBridge& ThePatchBridge() {
  static PatchBridge bridge;
  return bridge;
}

bool BindPatchBridgeFrom(const std::filesystem::path& library_path, PatchBridge& bridge) {
  // Clearing first means that a failed rebinding leaves no pointers from an earlier one.
  bridge = PatchBridge{};
  platform::DynamicLibrary library;
  if (!library.Open(library_path)) return false;

  Look(library, "SetCurrentPatchPercentage", bridge.SetCurrentPatchPercentage);
  Look(library, "GetCurrentPatchPercentage", bridge.GetCurrentPatchPercentage);
  Look(library, "SetCurrentPatchState", bridge.SetCurrentPatchState);
  Look(library, "GetCurrentPatchState", bridge.GetCurrentPatchState);
  Look(library, "SetTotalPatchState", bridge.SetTotalPatchState);
  Look(library, "GetTotalPatchState", bridge.GetTotalPatchState);
  Look(library, "SetPatchStateMessage", bridge.SetPatchStateMessage);
  Look(library, "GetPatchStateMessage", bridge.GetPatchStateMessage);
  Look(library, "SetPatchErrorMessage", bridge.SetPatchErrorMessage);
  Look(library, "GetPatchErrorMessage", bridge.GetPatchErrorMessage);
  Look(library, "SetLauncherWindowHandle", bridge.SetLauncherWindowHandle);
  Look(library, "SetPatchIsDone", bridge.SetPatchIsDone);
  Look(library, "GetPatchIsDone", bridge.GetPatchIsDone);
  Look(library, "GetValue", bridge.GetValue);
  Look(library, "SetValue", bridge.SetValue);

  // A missing export does not change the result; true means only that the library opened.
  bridge.module = library.Release();
  return true;
}

bool BindPatchBridge() {
  std::filesystem::path executable = platform::ExecutablePath();
  if (executable.empty()) {
    // BindPatchBridgeFrom is not reached on this path, so the shared table is cleared here.
    ThePatchBridge() = PatchBridge{};
    return false;
  }
  return BindPatchBridgeFrom(executable.parent_path() / kBridgeFileName, ThePatchBridge());
}
