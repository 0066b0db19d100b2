// kv.dll: the patch bridge between the game's updater, which sets the progress,
// and the launcher, which polls it. Every process that loads the same kv.dll
// shares one record (see shared_state_win.h). The fifteen exports use the C
// calling convention and undecorated names; GetLauncherWindowHandle is one more,
// for the demo updater, which the launcher does not look up.
//
// No exception leaves an export: the readers answer a neutral value (0 or an
// empty text) when the state cannot be reached, the setters then do nothing.
#include <windows.h>

#include <string>
#include <type_traits>

#include "patch_bridge/bridge_record.h"
#include "patch_bridge/shared_state_win.h"
#include "services/patch_bridge.h"

#define KV_EXPORT extern "C" __declspec(dllexport)

namespace {

kv::SharedState& State() { return kv::TheSharedState(); }

void SetInt(std::int32_t kv::BridgeRecord::*field, int value) {
  State().WithRecord([&](kv::BridgeRecord& record) { record.*field = value; });
}

int GetInt(std::int32_t kv::BridgeRecord::*field) {
  int value = 0;
  State().WithRecord([&](kv::BridgeRecord& record) { value = record.*field; });
  return value;
}

}  // namespace

KV_EXPORT void __cdecl SetCurrentPatchPercentage(int value) { SetInt(&kv::BridgeRecord::current_percentage, value); }
KV_EXPORT int __cdecl GetCurrentPatchPercentage() { return GetInt(&kv::BridgeRecord::current_percentage); }
KV_EXPORT void __cdecl SetCurrentPatchState(int value) { SetInt(&kv::BridgeRecord::current_state, value); }
KV_EXPORT int __cdecl GetCurrentPatchState() { return GetInt(&kv::BridgeRecord::current_state); }
KV_EXPORT void __cdecl SetTotalPatchState(int value) { SetInt(&kv::BridgeRecord::total_state, value); }
KV_EXPORT int __cdecl GetTotalPatchState() { return GetInt(&kv::BridgeRecord::total_state); }

KV_EXPORT void __cdecl SetPatchStateMessage(const char* text) {
  State().WithRecord([&](kv::BridgeRecord& record) { kv::StoreText(record.state_message, kv::kTextCapacity, text); });
}

KV_EXPORT int __cdecl GetPatchStateMessage(char* buffer, int capacity) {
  int written = 0;
  bool read = State().WithRecord([&](kv::BridgeRecord& record) {
    written = kv::CopyTextOut(record.state_message, kv::kTextCapacity, buffer, capacity);
  });
  // The caller does not clear its buffer: it always gets a text back.
  if (!read) written = kv::CopyTextOut("", 1, buffer, capacity);
  return written;
}

KV_EXPORT void __cdecl SetPatchErrorMessage(const char* text) {
  State().WithRecord([&](kv::BridgeRecord& record) { kv::StoreText(record.error_message, kv::kTextCapacity, text); });
}

KV_EXPORT int __cdecl GetPatchErrorMessage(char* buffer, int capacity) {
  int written = 0;
  bool read = State().WithRecord([&](kv::BridgeRecord& record) {
    written = kv::CopyTextOut(record.error_message, kv::kTextCapacity, buffer, capacity);
  });
  if (!read) written = kv::CopyTextOut("", 1, buffer, capacity);
  return written;
}

KV_EXPORT void __cdecl SetLauncherWindowHandle(void* window) {
  State().WithRecord([&](kv::BridgeRecord& record) {
    record.launcher_window = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(window));
  });
}

KV_EXPORT void* __cdecl GetLauncherWindowHandle() {
  std::uint64_t window = 0;
  State().WithRecord([&](kv::BridgeRecord& record) { window = record.launcher_window; });
  return reinterpret_cast<void*>(static_cast<std::uintptr_t>(window));
}

KV_EXPORT void __cdecl SetPatchIsDone(int done) { SetInt(&kv::BridgeRecord::patch_done, done); }
KV_EXPORT int __cdecl GetPatchIsDone() { return GetInt(&kv::BridgeRecord::patch_done); }

KV_EXPORT std::string __cdecl GetValue(const char* key) {
  try {
    std::string value;
    State().WithRecord([&](kv::BridgeRecord& record) { value = kv::FindValue(record, key); });
    return value;
  } catch (...) {
    return std::string();  // empty: no allocation, cannot throw
  }
}

KV_EXPORT void __cdecl SetValue(const char* key, const char* value) {
  State().WithRecord([&](kv::BridgeRecord& record) { kv::StoreValue(record, key, value); });
}

// The exports must have exactly the types the launcher binds them as.
static_assert(std::is_same_v<decltype(&SetCurrentPatchPercentage), patch_bridge::SetIntFn>);
static_assert(std::is_same_v<decltype(&GetCurrentPatchPercentage), patch_bridge::GetIntFn>);
static_assert(std::is_same_v<decltype(&SetCurrentPatchState), patch_bridge::SetIntFn>);
static_assert(std::is_same_v<decltype(&GetCurrentPatchState), patch_bridge::GetIntFn>);
static_assert(std::is_same_v<decltype(&SetTotalPatchState), patch_bridge::SetIntFn>);
static_assert(std::is_same_v<decltype(&GetTotalPatchState), patch_bridge::GetIntFn>);
static_assert(std::is_same_v<decltype(&SetPatchStateMessage), patch_bridge::SetTextFn>);
static_assert(std::is_same_v<decltype(&GetPatchStateMessage), patch_bridge::GetTextFn>);
static_assert(std::is_same_v<decltype(&SetPatchErrorMessage), patch_bridge::SetTextFn>);
static_assert(std::is_same_v<decltype(&GetPatchErrorMessage), patch_bridge::GetTextFn>);
static_assert(std::is_same_v<decltype(&SetLauncherWindowHandle), patch_bridge::SetWindowHandleFn>);
static_assert(std::is_same_v<decltype(&SetPatchIsDone), patch_bridge::SetIntFn>);
static_assert(std::is_same_v<decltype(&GetPatchIsDone), patch_bridge::GetIntFn>);
static_assert(std::is_same_v<decltype(&GetValue), patch_bridge::GetValueFn>);
static_assert(std::is_same_v<decltype(&SetValue), patch_bridge::SetValueFn>);

// The state is opened while the library loads, so that a record written by
// one process survives as long as any process still holds the library, even
// when the reader has not asked for anything yet.
extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    DisableThreadLibraryCalls(module);
    try {
      State().Open(module);
    } catch (...) {
      State().Close();
    }
  } else if (reason == DLL_PROCESS_DETACH) {
    State().Close();
  }
  return TRUE;
}
