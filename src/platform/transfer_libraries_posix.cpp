/*
 * Gives callers a constant yes on POSIX, with nothing loaded here.
 */
#include "platform/transfer_libraries.h"

namespace platform {

bool TransferLibrariesLoad() { return true; }

}  // namespace platform
