// The folder that holds one crash report: made fresh for each failure, under
// the user's temporary folder, named after the application and the time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace crash_reporter {

// `name` with the characters that a file name can't hold replaced by '_';
// "Report" when it is empty.
std::wstring SafeFileName(const std::wstring& name);

// The folder's name: "<app>_<YYYYMMDD>_<HHMMSS>", the application name made
// safe for a file name.
std::wstring ReportFolderName(const std::wstring& app_name, const std::tm& local_time);

// Creates a new, empty folder under `parent` with that name, or the name with
// "_2", "_3"... when it is taken. Empty when no folder could be made.
std::filesystem::path CreateReportFolder(const std::filesystem::path& parent, const std::wstring& app_name,
                                         const std::tm& local_time);

// Report folders older than this, by the time in their names, are removed at
// set-up; of the rest only the newest kReportFoldersKept stay.
inline constexpr int kReportFolderMaxAgeDays = 30;
inline constexpr std::size_t kReportFoldersKept = 10;

// The names that a report folder of `app_name` holds files under: the
// minidump's, and those that GatherReportFiles gives `files`.
std::vector<std::wstring> ReportFileNames(const std::wstring& app_name, const std::vector<std::wstring>& files);

// Removes the application's report folders under `parent` (the names that
// CreateReportFolder gives for `app_name`; nothing else is touched) that are
// more than `max_age_days` older than `now`, and all but the `keep` newest of
// the others. Only the files a report holds (ReportFileNames for the
// registered `files`) are removed from a folder, and the folder only when
// that leaves it empty; a link or junction, in the folder or in its place, is
// never entered or removed. Returns the folders removed.
std::vector<std::filesystem::path> PruneReportFolders(const std::filesystem::path& parent,
                                                      const std::wstring& app_name,
                                                      const std::vector<std::wstring>& files, const std::tm& now,
                                                      int max_age_days = kReportFolderMaxAgeDays,
                                                      std::size_t keep = kReportFoldersKept);

// Of a registered file larger than this, a report takes only the end: the
// updater's logs, which nothing of the launcher keeps short, grow without
// bound.
inline constexpr std::uintmax_t kAttachedFileMaxBytes = 1024 * 1024;

// Copies each of `files` that exists into `folder`, in order, keeping its
// name; a name already in the folder gets "2_", "3_"... in front. A file
// larger than kAttachedFileMaxBytes is copied from the first line of its
// last kAttachedFileMaxBytes; a link in a file's place is not copied.
// Returns the copies' paths.
std::vector<std::filesystem::path> GatherReportFiles(const std::vector<std::wstring>& files,
                                                     const std::filesystem::path& folder);

}  // namespace crash_reporter
