/*
 * Looks up, sizes, loads and locks a resource, turning a failure or zero size at any step into an
 * empty result; the caller gets the mapped bytes without a copy.
 */
#include "framework/resource_bytes_win.h"

namespace framework {

ResourceBytes FindResourceBytes(HINSTANCE module, const wchar_t* name, const wchar_t* type) {
  if (name == nullptr) return {};
  HRSRC resource = ::FindResourceW(module, name, type);
  if (resource == nullptr) return {};
  const DWORD size = ::SizeofResource(module, resource);
  HGLOBAL loaded = size != 0 ? ::LoadResource(module, resource) : nullptr;
  const void* data = loaded != nullptr ? ::LockResource(loaded) : nullptr;
  if (data == nullptr) return {};
  return ResourceBytes{static_cast<const uint8_t*>(data), size};
}

}  // namespace framework
