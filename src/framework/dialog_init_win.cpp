/*
 * Copies a module's dialog initialisation resource into a vector that the caller owns, empty when
 * the resource is not found.
 */
#include "framework/dialog_init_win.h"

#include "framework/resource_bytes_win.h"

namespace framework {

std::vector<BYTE> LoadDialogInitResource(HINSTANCE module, const wchar_t* name) {
  const ResourceBytes bytes = FindResourceBytes(module, name, MAKEINTRESOURCEW(kDialogInitResourceType));
  if (!bytes) return {};
  return std::vector<BYTE>(bytes.data, bytes.data + bytes.size);
}

}  // namespace framework
