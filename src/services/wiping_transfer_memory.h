// The transfer library's memory, wiped when the library frees it: the login
// request's body (the password in it) passes through the library's own
// buffers, which would otherwise linger in freed memory.
#pragma once

// Hands the library the wiping allocator. Call it before any other use of
// the library; once the library is set up, later calls change nothing.
// False when the library could not be set up.
bool UseWipingTransferMemory();
