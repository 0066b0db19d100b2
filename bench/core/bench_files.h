// Files for the benchmarks: inputs read whole before timing. The scratch
// folder and the current directory are the tests' (tests/support).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/current_directory_scope.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

namespace bench {

using test_support::CurrentDirectoryScope;

// The bytes of `file`; empty when it cannot be read.
inline std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& file) {
  const std::string bytes = test_support::FileBytes(file);
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace bench
