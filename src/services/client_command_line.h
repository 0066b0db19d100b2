// The game client's command line: server group, login and language, each
// value quoted so that the client splits it back into exactly one argument.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// `value` between double quotes, escaped by the rules that CommandLineToArgvW
// and the C runtime split a command line with: a quote becomes \", and the
// backslashes in front of a quote (or of the closing quote) are doubled.
// Values without '"' or '\' just get their quotes.
std::wstring QuoteClientArgument(std::wstring_view value);

// " -ServerGroup "<group>" -LoginID "<id>" -LoginOTP "<otp>" -Language "<language>"",
// the server group piece left empty when `server_group` is absent (the server
// list could not be read). `id` and `language` are narrow texts in the ANSI
// code page; the OTP is written as an unsigned decimal number.
std::wstring BuildClientCommandLine(const std::optional<std::wstring>& server_group, const std::string& id,
                                    std::uint64_t otp, const std::string& language);

// As above, with the server group of a freshly read server list
// (LoadLauncherConfig, which logs "Launcher Config Loaded").
std::wstring BuildClientCommandLine(const std::string& id, std::uint64_t otp, const std::string& language);
