// The crash reporter's own report window: which application failed (name and
// version), what failed, the report folder, and three buttons: send the
// report, open the folder, close. Nothing is sent unless the player presses
// the send button. The upload runs on a worker thread: the window shows its
// progress (bytes sent of the total) with a Cancel button in place of Send,
// and says how it ended; closing the window cancels it.
#pragma once

#include "crash_reporter/failure_handling.h"

namespace crash_reporter {

// Texts and control ids other programs (the tests) find the window by.
inline constexpr const wchar_t* kReportWindowClass = L"MarrowkickCrashReport";
inline constexpr const wchar_t* kSendButtonText = L"&Send report";
inline constexpr const wchar_t* kOpenFolderButtonText = L"&Open folder";
inline constexpr const wchar_t* kCloseButtonText = L"&Close";
inline constexpr const wchar_t* kCancelSendButtonText = L"C&ancel";
inline constexpr int kApplicationTextId = 110;
inline constexpr int kFailureTextId = 111;
inline constexpr int kFolderTextId = 112;
inline constexpr int kStatusTextId = 113;
inline constexpr int kProgressBarId = 114;   // a progress bar: its range is 0 to 1000
inline constexpr int kProgressTextId = 115;  // "<sent> of <total> bytes sent"
inline constexpr int kCancelSendButtonId = 103;
inline constexpr int kSendButtonId = 101;
inline constexpr int kOpenFolderButtonId = 102;
inline constexpr int kCloseButtonId = 2;  // IDCANCEL: Esc closes too

// The status line while the report is sent, and when its sending ended.
inline constexpr const wchar_t* kSendingText = L"Sending the report...";
inline constexpr const wchar_t* kSentText = L"The report has been sent. Thank you.";
inline constexpr const wchar_t* kSendCancelledText = L"Sending was cancelled. The report is still in its folder.";
inline constexpr const wchar_t* kSendFailedText = L"The report could not be sent: ";

// When this environment variable is "1" no window is shown: the report stays
// in its folder, unsent, and handling goes on at once. For unattended runs.
inline constexpr const wchar_t* kUnattendedVariable = L"MARROWKICK_CRASH_REPORT_UNATTENDED";

// Shows the window and runs its messages on the calling thread until it is
// closed. Returns at once when no window can be made (no desktop).
void RunReportWindow(const ReportSummary& summary, ReportActions& actions);

}  // namespace crash_reporter
