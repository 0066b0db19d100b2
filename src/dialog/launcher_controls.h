// The launcher dialog's controls, string table entries and colour keys that
// its behaviour names. The ids are the resource script's (resources/resource.h).
#pragma once

#include <cstdint>

#include "resources/resource.h"

enum class LauncherControl : int {
  kStartButton = 1,  // IDOK: the dialog manager's default button
  kBannerPage = IDC_WEB_BANNER,
  kNewsPage = IDC_WEB_NEWS,
  kCloseButton = IDC_BUTTON_CLOSE,
  kLanguageBox = IDC_COMBO_LANGUAGE,
  kCurrentBar = IDC_PICTURE_CURRENT,
  kTotalBar = IDC_PICTURE_TOTAL,
  kLoginIdBox = IDC_EDIT_ID,
  kPasswordBox = IDC_EDIT_PASSWORD,
  kPatchStateLine = IDC_STATIC_PATCH_MESSAGE,
  kRememberBox = IDC_CHECK_REMEMBER,
  kCurrentPercent = IDC_STATIC_CURRENT_PERCENT,
  kTotalPercent = IDC_STATIC_TOTAL_PERCENT,
  kStatusLine = IDC_STATIC_STATUS,
  kGameVersion = IDC_STATIC_VERSION,
  kFacebookButton = IDC_BUTTON_FACEBOOK,
  kTwitterButton = IDC_BUTTON_TWITTER,
  kYouTubeButton = IDC_BUTTON_YOUTUBE,
  kHomeButton = IDC_BUTTON_HOME,
  kRegisterButton = IDC_BUTTON_REGISTER,
  kForumButton = IDC_BUTTON_FORUM,
  kForgotPasswordLink = IDC_STATIC_FORGOT_PASSWORD,
  kLoginIdLabel = IDC_STATIC_ID_LABEL,
  kPasswordLabel = IDC_STATIC_PASSWORD_LABEL,
  kRememberLabel = IDC_STATIC_REMEMBER,
  kGameVersionLabel = IDC_STATIC_VERSION_LABEL,
  kHomeCaption = IDC_STATIC_HOME,
  kRegisterCaption = IDC_STATIC_REGISTER,
  kForumCaption = IDC_STATIC_FORUM,
};

// What a screen reader calls each control that the launcher names: a name
// of its own, or null for the control's text (the image buttons' texts,
// never drawn; the percentages, the status lines, the labels, the captions
// and the password link as they read). Each reads with the role and state of
// its kind (push button, check box, text, static text), on Windows and Wine
// alike.
struct AccessibleControlName {
  LauncherControl control;
  const wchar_t* name;
};
inline constexpr AccessibleControlName kAccessibleControlNames[] = {
    {LauncherControl::kStartButton, nullptr},
    {LauncherControl::kCloseButton, nullptr},
    {LauncherControl::kFacebookButton, nullptr},
    {LauncherControl::kTwitterButton, nullptr},
    {LauncherControl::kYouTubeButton, nullptr},
    {LauncherControl::kHomeButton, nullptr},
    {LauncherControl::kRegisterButton, nullptr},
    {LauncherControl::kForumButton, nullptr},
    {LauncherControl::kLoginIdBox, L"Login ID"},
    {LauncherControl::kPasswordBox, L"Password"},
    {LauncherControl::kRememberBox, L"Remember me"},
    {LauncherControl::kCurrentPercent, nullptr},
    {LauncherControl::kTotalPercent, nullptr},
    {LauncherControl::kStatusLine, nullptr},
    {LauncherControl::kPatchStateLine, nullptr},
    {LauncherControl::kGameVersion, nullptr},
    {LauncherControl::kLoginIdLabel, nullptr},
    {LauncherControl::kPasswordLabel, nullptr},
    {LauncherControl::kRememberLabel, nullptr},
    {LauncherControl::kGameVersionLabel, nullptr},
    {LauncherControl::kHomeCaption, nullptr},
    {LauncherControl::kRegisterCaption, nullptr},
    {LauncherControl::kForumCaption, nullptr},
    {LauncherControl::kForgotPasswordLink, nullptr},
};

// String table entries shown in the status line. 179 and 180 hold the same
// text; the login results 2 and 1 pick one each.
enum class LauncherText : int {
  kIncorrectIdPasswordForResult2 = IDS_LOGIN_INCORRECT_2,  // "Incorrect ID/Password"
  kIncorrectIdPasswordForResult1 = IDS_LOGIN_INCORRECT_1,  // "Incorrect ID/Password"
  kUnknownLoginError = IDS_LOGIN_UNKNOWN,                  // "Unknown Login Error."
  kInvalidOtpUrl = IDS_LOGIN_INVALID_OTP_URL,              // "Invalid OTP Url."
  kInputIdAndPassword = IDS_LOGIN_INPUT_MISSING,           // "Please input id and pw."
  kIdTooShort = IDS_LOGIN_ID_TOO_SHORT,                    // "ID length should be longer than 4."
  kDatabaseError = IDS_LOGIN_DATABASE,                     // "Database Error"
  kNetworkError = IDS_LOGIN_NETWORK,                       // "Network Error"
  // "ID or pw has a character that can't be sent.": the code page lacks one.
  kUnsendableText = IDS_LOGIN_UNSENDABLE_TEXT,
};

// Windows colour values (0x00BBGGRR).
inline constexpr std::uint32_t kColourKeyBlue = 0x00FF0000;     // RGB(0, 0, 255)
inline constexpr std::uint32_t kColourKeyMagenta = 0x00FF00FF;  // RGB(255, 0, 255)
