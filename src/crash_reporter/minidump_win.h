// The minidump of a report: the process's threads, modules and stacks.
#pragma once

#include <windows.h>

#include <filesystem>

namespace crash_reporter {

// Loads the system's dbghelp.dll and finds its dump writer, once, for the
// rest of the process: at failure time the loader lock may be held by the
// failing thread. WriteMinidumpFile loads it itself if this never ran.
void PrepareMinidumpWriter();

// Writes a new minidump file with the thread and module lists. `pointers` (may
// be null) describe the failure on thread `failing_thread`. Call it from a
// thread other than the failing one, so that thread's stack is taken as it
// stood. The system's own dbghelp.dll is used, never one beside the program.
bool WriteMinidumpFile(const std::filesystem::path& file, DWORD failing_thread, EXCEPTION_POINTERS* pointers);

}  // namespace crash_reporter
