// Every resource id of the launcher. The resource script and the code both
// include this header, the code's enumerations of controls and texts take
// their values from it, and the native tier reads it (tests/resource_ids) and
// fails on two ids of one kind that collide or an id of no known kind. The
// version is generated from the project's (launcher_version.h).
#pragma once

// Dialog templates.
#define IDD_VERADOVAZEZEV_DIALOG 102
#define IDD_LAYERED_DIALOG 181

// Icon group.
#define IDR_MAINFRAME 128

// Pictures: the skin (type "PNG") and the button strips and progress
// animations (type "GIF").
#define IDR_PNG_SKIN 183
#define IDR_GIF_CLOSE 165
#define IDR_GIF_START_READY 166
#define IDR_GIF_HOME 170
#define IDR_GIF_FACEBOOK 171
#define IDR_GIF_TWITTER 172
#define IDR_GIF_REGISTER 173
#define IDR_GIF_START 180
#define IDR_GIF_CURRENT_BAR 189
#define IDR_GIF_TOTAL_BAR 190
#define IDR_GIF_FORUM 192
#define IDR_GIF_YOUTUBE 193

// Controls of the launcher dialog.
#define IDC_WEB_BANNER 1000
#define IDC_WEB_NEWS 1001
#define IDC_BUTTON_CLOSE 1007
#define IDC_COMBO_LANGUAGE 1008
#define IDC_PICTURE_CURRENT 1010
#define IDC_PICTURE_TOTAL 1011
#define IDC_EDIT_ID 1016
#define IDC_EDIT_PASSWORD 1017
#define IDC_STATIC_BITMAP 1019
#define IDC_STATIC_PATCH_MESSAGE 1021
#define IDC_STATIC_PASSWORD_LABEL 1022
#define IDC_STATIC_ID_LABEL 1023
#define IDC_CHECK_REMEMBER 1025
#define IDC_STATIC_CURRENT_PERCENT 1034
#define IDC_STATIC_TOTAL_PERCENT 1035
#define IDC_STATIC_STATUS 1036
#define IDC_STATIC_HOME 1037
#define IDC_STATIC_REGISTER 1038
#define IDC_STATIC_VERSION 1042
#define IDC_STATIC_VERSION_LABEL 1043
#define IDC_BUTTON_FACEBOOK 1045
#define IDC_BUTTON_TWITTER 1046
#define IDC_BUTTON_YOUTUBE 1047
#define IDC_BUTTON_HOME 1048
#define IDC_BUTTON_REGISTER 1049
#define IDC_BUTTON_FORUM 1050
#define IDC_STATIC_CURRENT_LABEL 1051
#define IDC_STATIC_TOTAL_LABEL 1052
#define IDC_STATIC_FORUM 1053
#define IDC_STATIC_FORGOT_PASSWORD 1054
#define IDC_STATIC_REMEMBER 1056

// The start command's status texts.
#define IDS_LOGIN_INCORRECT_2 179
#define IDS_LOGIN_INCORRECT_1 180
#define IDS_LOGIN_UNKNOWN 181
#define IDS_LOGIN_INVALID_OTP_URL 182
#define IDS_LOGIN_INPUT_MISSING 183
#define IDS_LOGIN_ID_TOO_SHORT 184
#define IDS_LOGIN_DATABASE 185
#define IDS_LOGIN_NETWORK 186
#define IDS_LOGIN_UNSENDABLE_TEXT 187

// The dialog's polling timer.
#define IDT_PATCH_POLL 9876
