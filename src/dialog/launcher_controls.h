// The launcher dialog's controls, string table entries and colour keys that
// its behaviour names. The values are those of dialog template 102 and the
// string table in the resource script.
#pragma once

#include <cstdint>

enum class LauncherControl : int {
  kStartButton = 1,
  kBannerPage = 1000,
  kNewsPage = 1001,
  kCloseButton = 1007,
  kLanguageBox = 1008,
  kCurrentBar = 1010,
  kTotalBar = 1011,
  kLoginIdBox = 1016,
  kPasswordBox = 1017,
  kPatchStateLine = 1021,
  kRememberBox = 1025,
  kCurrentPercent = 1034,
  kTotalPercent = 1035,
  kStatusLine = 1036,
  kGameVersion = 1042,
  kFacebookButton = 1045,
  kTwitterButton = 1046,
  kYouTubeButton = 1047,
  kHomeButton = 1048,
  kRegisterButton = 1049,
  kForumButton = 1050,
  kForgotPasswordLink = 1054,
};

// String table entries shown in the status line. 179 and 180 hold the same
// text; the login results 2 and 1 pick one each.
enum class LauncherText : int {
  kIncorrectIdPasswordForResult2 = 179,  // "Incorrect ID/Password"
  kIncorrectIdPasswordForResult1 = 180,  // "Incorrect ID/Password"
  kUnknownLoginError = 181,              // "Unknown Login Error."
  kInvalidOtpUrl = 182,                  // "Invalid OTP Url."
  kInputIdAndPassword = 183,             // "Please input id and pw."
  kIdTooShort = 184,                     // "ID length should be longer than 4."
  kDatabaseError = 185,                  // "Database Error"
  kNetworkError = 186,                   // "Network Error"
};

// Windows colour values (0x00BBGGRR).
inline constexpr std::uint32_t kColourKeyBlue = 0x00FF0000;     // RGB(0, 0, 255)
inline constexpr std::uint32_t kColourKeyMagenta = 0x00FF00FF;  // RGB(255, 0, 255)
