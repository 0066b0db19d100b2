// Real files for the configuration tests: a fresh folder per test, removed
// with everything in it when the test ends, its files' bytes, and the
// current directory moved into it.
#pragma once

#include <filesystem>
#include <string>

#include "support/current_directory_scope.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

using test_support::CurrentDirectoryScope;
using test_support::TempFolder;

// The bytes of `file`; empty when it cannot be read.
inline std::string ReadBytes(const std::filesystem::path& file) { return test_support::FileBytes(file); }
