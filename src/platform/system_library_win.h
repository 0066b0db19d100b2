// Libraries of the system, loaded from the system folder by their full path:
// a bare name would find a file of that name beside the program or in the
// current directory first.
#pragma once

#include <filesystem>
#include <string_view>

namespace platform {

// The system folder followed by `name`; empty when the folder cannot be read.
std::filesystem::path SystemLibraryPath(std::wstring_view name);

// Loads the system library `name` for the rest of the process: true when it
// is loaded. The launcher loads some system libraries only when it first
// calls them (delay-loaded); a missing one would raise an exception at that
// call, so the code that needs one checks it with this first and fails as it
// does for any other missing part.
bool LoadSystemLibrary(std::wstring_view name);

}  // namespace platform
