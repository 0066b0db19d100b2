// The bridge record in named shared memory, guarded by a named mutex. The
// names are derived from the full path of the kv.dll that holds them, so the
// launcher and the updater of one game folder (both load its Bin\kv.dll by
// full path) meet, while two game folders on one machine stay apart.
#pragma once

#include <windows.h>

#include <string>

#include "base/owners_win.h"
#include "patch_bridge/bridge_record.h"

namespace kv {

class SharedState {
 public:
  SharedState() = default;
  ~SharedState() { Close(); }
  SharedState(const SharedState&) = delete;
  SharedState& operator=(const SharedState&) = delete;

  // Creates or opens the mapping and the mutex for the library `module`.
  // False when either cannot be had; every access then fails.
  bool Open(HMODULE module);
  void Close();

  // Runs `action(BridgeRecord&)` while holding the mutex. False, without
  // running it, when the state is not open or the mutex stays taken.
  template <typename Action>
  bool WithRecord(Action&& action) {
    if (!record_ || !Lock()) return false;
    action(*record_.Get());
    ReleaseMutex(mutex_.Get());
    return true;
  }

 private:
  bool Lock();

  UniqueHandle mapping_;
  UniqueHandle mutex_;
  UniqueMappedView<BridgeRecord*> record_;
};

// The one state of this process, opened when the library is loaded.
SharedState& TheSharedState();

// "Local\MarrowkickPatchBridge-<hash of the lower-cased path>-<suffix>".
std::wstring SharedObjectName(const std::wstring& library_path, const wchar_t* suffix);

}  // namespace kv
