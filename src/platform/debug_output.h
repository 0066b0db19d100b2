// The system's debug output (OutputDebugString on Windows, standard error when
// MARROWKICK_DEBUG_OUTPUT is set natively). Tests can listen in.
#pragma once

#include <string_view>

namespace platform {

void WriteDebugOutput(std::wstring_view text);
void WriteDebugOutputNarrow(std::string_view text);

// A listener sees every text sent to the debug output, after the system does.
using DebugOutputListener = void (*)(std::wstring_view text);
void SetDebugOutputListener(DebugOutputListener listener);

// The system half, in debug_output_win.cpp / debug_output_posix.cpp.
void SystemDebugOutput(std::wstring_view text);

}  // namespace platform
