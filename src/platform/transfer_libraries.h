// The system libraries that the transfer library (libcurl) calls: sockets,
// certificates and random numbers. The launcher loads them when a transfer
// first needs them (see LoadSystemLibrary on Windows), so a transfer starts
// only once they are there: a missing one fails that transfer, never the
// program.
#pragma once

namespace platform {

// True when every one of them is loaded (always on POSIX, where they are
// part of the system's C library and loaded with the program).
bool TransferLibrariesLoad();

}  // namespace platform
