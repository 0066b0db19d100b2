// Libraries of the system, loaded from the system folder by their full path:
// a bare name would find a file of that name beside the program or in the
// current directory first.
#pragma once

#include <filesystem>
#include <string_view>

namespace platform {

// The system folder followed by `name`; empty when the folder cannot be read.
std::filesystem::path SystemLibraryPath(std::wstring_view name);

}  // namespace platform
