#include "crash_reporter/failure_handling.h"

#include <algorithm>
#include <atomic>
#include <system_error>

#include "crash_reporter/report_folder.h"
#include "crash_reporter/report_settings.h"
#include "platform/plain_files.h"
#include "platform/text_encoding.h"

namespace crash_reporter {
namespace fs = std::filesystem;

namespace {

std::atomic<bool> g_handling{false};

// The files of the folder in name order, so a report always lists them alike.
// The report's files to send: what the folder holds but links and folders,
// which another program may have put there (the upload reads each file as
// itself too).
std::vector<fs::path> FolderFiles(const fs::path& folder) {
  std::vector<fs::path> files;
  std::vector<platform::FolderEntry> entries;
  if (!platform::ListFolder(folder, entries)) return files;
  for (const platform::FolderEntry& entry : entries) {
    if (!entry.folder && !entry.link) files.push_back(folder / entry.name);
  }
  std::sort(files.begin(), files.end());
  return files;
}

class FolderActions : public ReportActions {
 public:
  FolderActions(const ReportSettings& settings, const Failure& failure, fs::path folder, FailureHost& host)
      : settings_(settings), failure_(failure), folder_(std::move(folder)), host_(host) {}

  UploadResult Send(const TransferAbort* abort, TransferProgress progress) override {
    UploadRequest request;
    request.abort = abort;
    request.progress = std::move(progress);
    request.host = settings_.support_host;
    request.port = settings_.support_port;
    request.trusted_certificates = settings_.extra_trusted_certificates;
    request.fields = {
        {"application", platform::WideToUtf8(settings_.app_name)},
        {"version", platform::WideToUtf8(settings_.app_version)},
        {"failure", platform::WideToUtf8(failure_.description)},
        {"notification_email", platform::WideToUtf8(settings_.notification_email)},
    };
    request.files = FolderFiles(folder_);
    return UploadReport(request);
  }

  void OpenFolder() override { host_.OpenFolder(folder_); }

 private:
  const ReportSettings& settings_;
  const Failure& failure_;
  fs::path folder_;
  FailureHost& host_;
};

}  // namespace

bool HandleFailure(const Failure& failure, FailureHost& host) {
  // The exchange tests and sets in one step, so of two threads failing together just one gets
  // through. The flag stays set afterwards, which also stops a failure inside a handler from
  // starting a second report.
  if (g_handling.exchange(true)) return false;
  // A reference, not a copy: what the pre-error handler registers still counts below.
  const ReportSettings& settings = CurrentReportSettings();

  if (settings.pre_error) settings.pre_error(settings.pre_error_param);

  // The report is built after the pre-error handler, so the files it writes
  // or completes are taken as they are then.
  fs::path folder = CreateReportFolder(host.TemporaryFolder(), settings.app_name, host.LocalTime());
  if (!folder.empty()) {
    // The dump comes first and so gets its plain name; a registered file of the same name is then
    // copied as "2_...".
    host.WriteMinidump(folder / (SafeFileName(settings.app_name) + L".dmp"));
    GatherReportFiles(settings.files, folder);
  }

  ReportSummary summary;
  summary.title = (settings.app_name.empty() ? std::wstring(L"Application") : settings.app_name) + L" crash report";
  summary.application = settings.app_name + (settings.app_version.empty() ? L"" : L" " + settings.app_version);
  summary.failure = failure.description;
  summary.folder = folder.wstring();
  summary.can_send = !folder.empty() && !ReportUploadUrl(settings.support_host, settings.support_port).empty();
  FolderActions actions(settings, failure, folder, host);
  host.ShowReport(summary, actions);

  if (settings.post_error) settings.post_error(settings.post_error_param);
  return true;
}

void ResetFailureHandlingForTesting() { g_handling.store(false); }

}  // namespace crash_reporter
