// Every resource id of the launcher. The resource script and the code both
// include this header; resource_ids_check.cpp makes the compiler refuse two
// ids of one kind that collide.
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

// Version, read by the code and the resource script alike.
#define LAUNCHER_BUILD_NUMBER 11470
#define LAUNCHER_VERSION_TEXT "1.0.11470"
#define LAUNCHER_VERSION_COMMAS 1, 0, 11470, 0
