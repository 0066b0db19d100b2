// The folder that holds one crash report: made fresh for each failure, under
// the user's temporary folder, named after the application and the time.
#pragma once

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

// Copies each of `files` that exists into `folder`, in order, keeping its
// name; a name already in the folder gets "2_", "3_"... in front. Returns the
// copies' paths.
std::vector<std::filesystem::path> GatherReportFiles(const std::vector<std::wstring>& files,
                                                     const std::filesystem::path& folder);

}  // namespace crash_reporter
