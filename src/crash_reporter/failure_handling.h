// What happens once a failure has been caught, the same on every platform:
// the pre-error handler, the report folder (minidump first, then the
// registered files that exist), the report window, a send only when the
// player asks for it, the post-error handler. The platform supplies the
// minidump, the window and the folder viewer through FailureHost.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>

#include "crash_reporter/report_upload.h"

namespace crash_reporter {

struct Failure {
  std::wstring description;  // what failed, one line
  std::uint32_t exit_code = 0;  // the process ends with it
};

// What the report window shows.
struct ReportSummary {
  std::wstring title;        // "<app> crash report"
  std::wstring application;  // the application name and version
  std::wstring failure;      // what failed
  std::wstring folder;       // the report folder; empty when none could be made
  bool can_send = false;     // there is a folder and a support server
};

// What the report window's buttons do.
class ReportActions {
 public:
  virtual ~ReportActions() = default;
  // Gathers the report folder's files and uploads them. The window runs it
  // on a worker thread: `abort` and `progress` as in UploadRequest.
  virtual UploadResult Send(const TransferAbort* abort, TransferProgress progress) = 0;
  virtual void OpenFolder() = 0;
};

class FailureHost {
 public:
  virtual ~FailureHost() = default;
  virtual std::filesystem::path TemporaryFolder() = 0;
  virtual std::tm LocalTime() = 0;
  virtual bool WriteMinidump(const std::filesystem::path& file) = 0;
  // Shows the report until the player closes it; the buttons call `actions`.
  virtual void ShowReport(const ReportSummary& summary, ReportActions& actions) = 0;
  virtual void OpenFolder(const std::filesystem::path& folder) = 0;
};

// Handles one failure up to the point where the process ends, which is the
// caller's part. Only the first failure of a process is handled: a later one
// (on another thread, or inside the handling) answers false at once.
bool HandleFailure(const Failure& failure, FailureHost& host);

// Test support: allow HandleFailure to run again.
void ResetFailureHandlingForTesting();

}  // namespace crash_reporter
