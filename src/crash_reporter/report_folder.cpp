#include "crash_reporter/report_folder.h"

#include <cwchar>
#include <system_error>

namespace crash_reporter {
namespace fs = std::filesystem;

namespace {

bool AllowedInFileName(wchar_t c) {
  return c >= 0x20 && std::wcschr(L"<>:\"/\\|?*", c) == nullptr;
}

constexpr int kMaxAttempts = 1000;

}  // namespace

std::wstring SafeFileName(const std::wstring& name) {
  std::wstring safe;
  for (wchar_t c : name) safe += AllowedInFileName(c) ? c : L'_';
  // "." and ".." name folders, not files.
  if (safe.find_first_not_of(L'.') == std::wstring::npos) safe = L"Report";
  return safe;
}

std::wstring ReportFolderName(const std::wstring& app_name, const std::tm& local_time) {
  std::wstring name = SafeFileName(app_name);
  wchar_t stamp[32];
  std::swprintf(stamp, sizeof stamp / sizeof stamp[0], L"_%04d%02d%02d_%02d%02d%02d", local_time.tm_year + 1900,
                local_time.tm_mon + 1, local_time.tm_mday, local_time.tm_hour, local_time.tm_min, local_time.tm_sec);
  return name + stamp;
}

fs::path CreateReportFolder(const fs::path& parent, const std::wstring& app_name, const std::tm& local_time) {
  if (parent.empty()) return {};
  const std::wstring name = ReportFolderName(app_name, local_time);
  for (int attempt = 1; attempt <= kMaxAttempts; ++attempt) {
    fs::path folder = parent / (attempt == 1 ? name : name + L"_" + std::to_wstring(attempt));
    std::error_code error;
    // create_directory answers false without an error when the name exists:
    // an existing folder is never reused.
    if (fs::create_directory(folder, error)) return folder;
    if (error && error != std::errc::file_exists) return {};
  }
  return {};
}

std::vector<fs::path> GatherReportFiles(const std::vector<std::wstring>& files, const fs::path& folder) {
  std::vector<fs::path> copies;
  for (const std::wstring& file : files) {
    fs::path source(file);
    std::error_code error;
    if (!fs::is_regular_file(source, error)) continue;
    fs::path target = folder / source.filename();
    for (int attempt = 2; fs::exists(target, error) && attempt <= kMaxAttempts; ++attempt) {
      target = folder / (std::to_wstring(attempt) + L"_" + source.filename().wstring());
    }
    if (fs::copy_file(source, target, fs::copy_options::none, error)) copies.push_back(target);
  }
  return copies;
}

}  // namespace crash_reporter
