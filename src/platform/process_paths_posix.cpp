/*
 * Reads the target of the /proc/self/exe link, giving an empty path on error instead of throwing.
 */
#include <system_error>

#include "platform/process_paths.h"

namespace platform {

std::filesystem::path ExecutablePath() {
  std::error_code error;
  std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : path;
}

}  // namespace platform
