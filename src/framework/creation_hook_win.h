// Binds the next window that the calling thread creates to an object, at
// HCBT_CREATEWND, before that window's first message, and lets go of the
// hook once it has. Used around CreateWindowEx and the dialog creation calls;
// nests.
#pragma once

#include <windows.h>

class CWnd;

namespace framework {

class CreationHook {
 public:
  explicit CreationHook(CWnd* object);
  ~CreationHook();
  CreationHook(const CreationHook&) = delete;
  CreationHook& operator=(const CreationHook&) = delete;

  // False when the hook could not be installed; creation must not go on.
  bool Installed() const;

 private:
  CWnd* m_previousPending;
  bool m_installed = false;
};

}  // namespace framework
