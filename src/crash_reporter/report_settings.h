// What the BT_Set... operations registered: the process-wide description of
// a report, read when a failure is handled.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "crash_reporter/crash_reporter.h"

namespace crash_reporter {

struct ReportSettings {
  std::wstring app_name;
  std::wstring app_version;
  std::wstring support_email;
  std::wstring support_host;
  unsigned short support_port = 0;
  std::wstring support_url;
  std::wstring notification_email;
  std::vector<std::wstring> files;  // in the order of registration
  unsigned flags = 0;
  BT_ErrHandler pre_error = nullptr;
  std::intptr_t pre_error_param = 0;
  BT_ErrHandler post_error = nullptr;
  std::intptr_t post_error_param = 0;
  // Extra certificates (a PEM file) that the report upload trusts besides the
  // system's. Only tests set it, to reach a server on 127.0.0.1.
  std::wstring extra_trusted_certificates;
};

// The current settings. They are written on the thread that sets the reporter
// up and read by the failing thread; there is no lock, as set-up is over long
// before anything can fail.
const ReportSettings& CurrentReportSettings();

// Test support: forget everything registered so far.
void ResetReportSettings();
// Test support: trust the certificates in `pem_file` for the upload as well.
void SetExtraTrustedCertificatesForTesting(const wchar_t* pem_file);

}  // namespace crash_reporter
