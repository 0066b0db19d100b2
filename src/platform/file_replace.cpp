/*
 * Builds the atomic write from two platform steps: a durable write to a sibling file, then a move
 * over the target.
 */
#include "platform/file_replace.h"

#include <system_error>

namespace platform {

std::filesystem::path TemporaryFileFor(const std::filesystem::path& file) {
  std::filesystem::path temporary = file;
  temporary += ".tmp";
  return temporary;
}

bool WriteFileAtomically(const std::filesystem::path& file, std::string_view contents) {
  if (file.empty()) return false;
  const std::filesystem::path temporary = TemporaryFileFor(file);
  // WriteFileDurably removes its own partial file, so only a failed replace needs the cleanup
  // below.
  if (!WriteFileDurably(temporary, contents)) return false;
  if (!ReplaceFileAtomically(temporary, file)) {
    // With an error code the removal does not throw on failure; the result is false either way.
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return false;
  }
  return true;
}

}  // namespace platform
