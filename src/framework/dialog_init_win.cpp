#include "framework/dialog_init_win.h"

namespace framework {

std::vector<BYTE> LoadDialogInitResource(HINSTANCE module, const wchar_t* name) {
  if (name == nullptr) return {};
  HRSRC resource = ::FindResourceW(module, name, MAKEINTRESOURCEW(kDialogInitResourceType));
  if (resource == nullptr) return {};
  const DWORD size = ::SizeofResource(module, resource);
  HGLOBAL loaded = ::LoadResource(module, resource);
  const BYTE* bytes = loaded ? static_cast<const BYTE*>(::LockResource(loaded)) : nullptr;
  if (bytes == nullptr || size == 0) return {};
  return std::vector<BYTE>(bytes, bytes + size);
}

}  // namespace framework
