// Starting the game client, zuclient.exe in the launcher's folder, with the
// player's ID, the one-time password (OTP), the server group and the
// language on its command line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The longest command line process creation takes, its terminating NUL included.
inline constexpr std::size_t kMaxProcessCommandLine = 32767;

// The game client's path: `folder` with '/' separators, then "zuclient.exe".
std::wstring GameClientPathFrom(std::wstring_view folder);

// The checks before a launch, the same on every platform: an empty ID logs
// "User ID is empty" and an OTP of 0 logs "Invalid OTP (0)", both at level 1,
// and give false (the ID is looked at first); otherwise "ExcuteApplication
// Start." is logged at level 4 and the result is true.
bool BeginGameClientLaunch(const std::string& id, std::int64_t otp);

// Win32: runs the checks above, then creates the client process
// GameClientPathFrom(folder) with the command line of BuildClientCommandLine,
// in `folder` (the launcher's, ending in a backslash). True when the process
// was created; the launcher neither waits for it nor keeps its handles. `id`
// and `language` are narrow texts in the ANSI code page.
bool LaunchGameClient(const std::wstring& folder, const std::string& id, const std::string& language,
                      std::int64_t otp);
