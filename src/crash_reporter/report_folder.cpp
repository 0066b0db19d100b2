/*
 * Makes, fills and later prunes the folders that failure reports are kept in. HandleFailure calls
 * CreateReportFolder first, writes the dump into the new folder and then has GatherReportFiles
 * copy the registered files beside it. Nothing is remembered between calls: PruneReportFolders
 * finds old reports by reading the time back out of their folder names. So ReportFolderName and
 * ParseReportFolderName must agree on the format, and ReportFileNames must foresee each name that
 * the dump and the copies can get.
 */
#include "crash_reporter/report_folder.h"

#include <algorithm>
#include <cwchar>
#include <system_error>

#include "platform/plain_files.h"

namespace crash_reporter {
namespace fs = std::filesystem;

namespace {

bool AllowedInFileName(wchar_t c) {
  return c >= 0x20 && std::wcschr(L"<>:\"/\\|?*", c) == nullptr;
}

constexpr int kMaxAttempts = 1000;

// Days since 1970-01-01 of a civil date (proleptic Gregorian calendar).
long long DaysFromCivil(long long year, unsigned month, unsigned day) {
  // Years are counted from March, so a leap day falls at the end of its year. 1970-01-01 becomes
  // year 1969, era 4, year of era 369, day of year 306, and the sum comes to 0.
  year -= month <= 2;
  // Rounds down for negative years too: January of year 0000, which a folder name can hold, is
  // year -1 here and belongs to era -1.
  const long long era = (year >= 0 ? year : year - 399) / 400;
  const unsigned year_of_era = static_cast<unsigned>(year - era * 400);
  const unsigned day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const unsigned day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * 146097 + static_cast<long long>(day_of_era) - 719468;
}

// Seconds of a local time counted as if it were UTC: differences between two
// such counts are what the clock on the wall showed.
long long WallSeconds(int year, int month, int day, int hour, int minute, int second) {
  return DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 + hour * 3600 +
         minute * 60 + second;
}

bool Digits(const std::wstring& text, size_t from, size_t count, int& value) {
  // Checking the length first lets callers pass positions past the end of a short name. `value` is
  // complete only when the answer is true.
  if (from + count > text.size()) return false;
  value = 0;
  for (size_t i = from; i < from + count; ++i) {
    if (text[i] < L'0' || text[i] > L'9') return false;
    value = value * 10 + (text[i] - L'0');
  }
  return true;
}

struct ReportFolder {
  fs::path path;
  long long stamp;  // WallSeconds of the time in the name
  long long attempt;  // the "_2", "_3"... of a second folder in one second
};

// Reads "<prefix>YYYYMMDD_HHMMSS" with an optional "_<n>" after it.
bool ParseReportFolderName(const std::wstring& name, const std::wstring& prefix, ReportFolder& folder) {
  if (name.compare(0, prefix.size(), prefix) != 0) return false;
  const size_t at = prefix.size();
  int year, month, day, hour, minute, second;
  // The checks run left to right, and the size test must stay ahead of name[at + 8], which it
  // keeps inside the string.
  if (!Digits(name, at, 4, year) || !Digits(name, at + 4, 2, month) || !Digits(name, at + 6, 2, day) ||
      name.size() < at + 9 || name[at + 8] != L'_' || !Digits(name, at + 9, 2, hour) ||
      !Digits(name, at + 11, 2, minute) || !Digits(name, at + 13, 2, second)) {
    return false;
  }
  // The day is not checked against its month: 31 February passes and counts as a day early in
  // March, which is near enough for sorting and ageing.
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60) return false;
  folder.stamp = WallSeconds(year, month, day, hour, minute, second);
  folder.attempt = 1;
  const size_t rest = at + 15;
  if (rest == name.size()) return true;
  // One to four digits cover every suffix up to kMaxAttempts and cannot overflow an int. With the
  // prefix "App_", "App_20240305_101500_2" gives attempt 2, while a bare "_" at the end or "_1" is
  // refused, as CreateReportFolder makes neither.
  if (name[rest] != L'_' || rest + 1 == name.size() || name.size() - rest - 1 > 4) return false;
  int attempt;
  if (!Digits(name, rest + 1, name.size() - rest - 1, attempt) || attempt < 2) return false;
  folder.attempt = attempt;
  return true;
}

}  // namespace

std::wstring SafeFileName(const std::wstring& name) {
  std::wstring safe;
  // Each refused character becomes one underscore, so "a/b:c" turns into "a_b_c". An empty name
  // ends as "Report", like one made only of dots.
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
  // A second report in the same second gets "_2", the next "_3", up to "_1000".
  for (int attempt = 1; attempt <= kMaxAttempts; ++attempt) {
    fs::path folder = parent / (attempt == 1 ? name : name + L"_" + std::to_wstring(attempt));
    std::error_code error;
    // create_directory answers false without an error when the name exists:
    // an existing folder is never reused.
    if (fs::create_directory(folder, error)) return folder;
    // Only a taken name is worth another try; other errors, such as a missing parent, would meet
    // each attempt alike.
    if (error && error != std::errc::file_exists) return {};
  }
  return {};
}

std::vector<fs::path> GatherReportFiles(const std::vector<std::wstring>& files, const fs::path& folder) {
  std::vector<fs::path> copies;
  for (const std::wstring& file : files) {
    fs::path source(file);
    std::error_code error;
    // A registered file that does not exist, or is a folder, is left out and the rest are still
    // gathered.
    if (!fs::is_regular_file(source, error)) continue;
    fs::path target = folder / source.filename();
    // Two files called log.txt from different folders become "log.txt" and "2_log.txt". The dump
    // is already there, so a registered file with its name is numbered too.
    for (int attempt = 2; fs::exists(target, error) && attempt <= kMaxAttempts; ++attempt) {
      target = folder / (std::to_wstring(attempt) + L"_" + source.filename().wstring());
    }
    if (platform::CopyFileEnd(source, target, kAttachedFileMaxBytes)) copies.push_back(target);
  }
  return copies;
}

}  // namespace crash_reporter

namespace crash_reporter {

std::vector<std::wstring> ReportFileNames(const std::wstring& app_name, const std::vector<std::wstring>& files) {
  // Must stay the name that HandleFailure gives the dump.
  std::vector<std::wstring> names = {SafeFileName(app_name) + L".dmp"};
  for (const std::wstring& file : files) {
    const std::wstring name = fs::path(file).filename().wstring();
    names.push_back(name);
    // GatherReportFiles' "2_", "3_"...: at most one more than there are files.
    for (size_t attempt = 2; attempt <= files.size() + 1; ++attempt) {
      names.push_back(std::to_wstring(attempt) + L"_" + name);
    }
  }
  return names;
}

std::vector<fs::path> PruneReportFolders(const fs::path& parent, const std::wstring& app_name,
                                         const std::vector<std::wstring>& files, const std::tm& now,
                                         int max_age_days, std::size_t keep) {
  std::vector<fs::path> removed;
  std::vector<platform::FolderEntry> entries;
  if (parent.empty() || !platform::ListFolder(parent, entries)) return removed;
  const std::wstring prefix = SafeFileName(app_name) + L"_";
  std::vector<ReportFolder> folders;
  for (const platform::FolderEntry& entry : entries) {
    // Links are passed over, so pruning never follows one out of `parent`.
    if (!entry.folder || entry.link) continue;
    ReportFolder folder;
    folder.path = parent / entry.name;
    if (ParseReportFolderName(entry.name, prefix, folder)) folders.push_back(folder);
  }
  // Newest first.
  std::sort(folders.begin(), folders.end(), [](const ReportFolder& a, const ReportFolder& b) {
    // Attempts compare as numbers, so "_10" counts as newer than "_9".
    return a.stamp != b.stamp ? a.stamp > b.stamp : a.attempt > b.attempt;
  });
  const long long oldest_kept = WallSeconds(now.tm_year + 1900, now.tm_mon + 1, now.tm_mday, now.tm_hour,
                                            now.tm_min, now.tm_sec) -
                                static_cast<long long>(max_age_days) * 86400;
  const std::vector<std::wstring> names = ReportFileNames(app_name, files);
  for (size_t i = 0; i < folders.size(); ++i) {
    // A folder stays only if it is both among the `keep` newest and young enough. With keep 5 and
    // 30 days, the sixth newest goes even if made today, and the second goes once it is 31 days
    // old. One that cannot be removed is missing from the result, and the loop goes on.
    if (i < keep && folders[i].stamp >= oldest_kept) continue;
    if (platform::RemoveFolderOfFiles(folders[i].path, names)) removed.push_back(folders[i].path);
  }
  return removed;
}

}  // namespace crash_reporter
