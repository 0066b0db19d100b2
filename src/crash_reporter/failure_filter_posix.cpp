// The native build has no structured exceptions and no report window: the
// terminate path builds the report folder and ends the process, as abort
// would, with code 3.
#include <cstdlib>
#include <system_error>

#include "crash_reporter/crash_reporter.h"
#include "crash_reporter/failure_description.h"
#include "crash_reporter/failure_handling.h"
#include "platform/local_time.h"

namespace {

constexpr int kTerminateExitCode = 3;

class NativeHost : public crash_reporter::FailureHost {
 public:
  std::filesystem::path TemporaryFolder() override {
    std::error_code error;
    return std::filesystem::temp_directory_path(error);
  }
  std::tm LocalTime() override { return platform::LocalTime(); }
  bool WriteMinidump(const std::filesystem::path&) override { return false; }
  void ShowReport(const crash_reporter::ReportSummary&, crash_reporter::ReportActions&) override {}
  void OpenFolder(const std::filesystem::path&) override {}
};

}  // namespace

void BT_InstallSehFilter() {}

void BT_CallCppFilter() {
  NativeHost host;
  crash_reporter::HandleFailure({crash_reporter::DescribeTerminate(), kTerminateExitCode}, host);
  std::_Exit(kTerminateExitCode);
}
