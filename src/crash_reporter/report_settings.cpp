/*
 * Holds the process's single settings record, which the BT_Set... functions fill and the failure
 * handling reads through CurrentReportSettings. Each setter replaces the earlier value, while
 * BT_AddLogFile adds to a list. Text is copied into the record, so callers needn't keep their
 * buffers.
 */
#include "crash_reporter/report_settings.h"

#include <algorithm>
#include <cwctype>

namespace crash_reporter {
namespace {

// Never destroyed: a failure during the process's exit must still find it.
ReportSettings& Settings() {
  static ReportSettings* settings = new ReportSettings;
  return *settings;
}

// Building a std::wstring from a null pointer is undefined, so null is turned into empty text
// here.
std::wstring Text(const wchar_t* text) { return text ? text : L""; }

// Windows paths compare without regard to case.
bool SamePath(const std::wstring& a, const std::wstring& b) {
  // Lengths must match too. "C:\Logs\a.txt" equals "c:\logs\A.TXT", but the same file written with
  // '/' or as a relative path counts as another.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](wchar_t x, wchar_t y) { return std::towlower(x) == std::towlower(y); });
}

}  // namespace

const ReportSettings& CurrentReportSettings() { return Settings(); }

// Assigns into the same object, so references handed out earlier stay valid and see the cleared
// values.
void ResetReportSettings() { Settings() = ReportSettings(); }

void SetExtraTrustedCertificatesForTesting(const wchar_t* pem_file) {
  Settings().extra_trusted_certificates = Text(pem_file);
}

}  // namespace crash_reporter

using crash_reporter::Settings;
using crash_reporter::Text;
using crash_reporter::SamePath;

void BT_SetAppName(const wchar_t* name) { Settings().app_name = Text(name); }
void BT_SetAppVersion(const wchar_t* version) { Settings().app_version = Text(version); }
void BT_SetSupportEMail(const wchar_t* address) { Settings().support_email = Text(address); }

void BT_SetSupportServer(const wchar_t* host, unsigned short port) {
  Settings().support_host = Text(host);
  Settings().support_port = port;
}

void BT_SetSupportURL(const wchar_t* url) { Settings().support_url = Text(url); }
void BT_SetNotificationEMail(const wchar_t* address) { Settings().notification_email = Text(address); }

// A path already known also answers true, and its first spelling and place stay. Whether the file
// exists is not tested until the report is gathered, so a log may be registered before it is
// created.
bool BT_AddLogFile(const wchar_t* path) {
  if (!path || !*path) return false;
  std::vector<std::wstring>& files = Settings().files;
  std::wstring file(path);
  if (std::none_of(files.begin(), files.end(), [&](const std::wstring& known) { return SamePath(known, file); })) {
    files.push_back(file);
  }
  return true;
}

void BT_SetFlags(unsigned flags) { Settings().flags = flags; }

// A null handler turns the step off; the parameter is handed back to the handler unchanged.
void BT_SetPreErrHandler(BT_ErrHandler handler, std::intptr_t param) {
  Settings().pre_error = handler;
  Settings().pre_error_param = param;
}

void BT_SetPostErrHandler(BT_ErrHandler handler, std::intptr_t param) {
  Settings().post_error = handler;
  Settings().post_error_param = param;
}
