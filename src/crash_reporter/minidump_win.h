// The minidump of a report: the process's threads, modules and stacks.
#pragma once

#include <windows.h>

#include <filesystem>

namespace crash_reporter {

// Writes a new minidump file with the thread and module lists. `pointers` (may
// be null) describe the failure on thread `failing_thread`. Call it from a
// thread other than the failing one, so that thread's stack is taken as it
// stood. The system's own dbghelp.dll is used, never one beside the program.
bool WriteMinidumpFile(const std::filesystem::path& file, DWORD failing_thread, EXCEPTION_POINTERS* pointers);

}  // namespace crash_reporter
