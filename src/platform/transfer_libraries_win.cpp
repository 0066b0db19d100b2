/*
 * Loads three system DLLs in turn; the first failure skips the rest.
 */
#include "platform/transfer_libraries.h"

#include "platform/system_library_win.h"

namespace platform {

bool TransferLibrariesLoad() {
  return LoadSystemLibrary(L"ws2_32.dll") && LoadSystemLibrary(L"crypt32.dll") && LoadSystemLibrary(L"bcrypt.dll");
}

}  // namespace platform
