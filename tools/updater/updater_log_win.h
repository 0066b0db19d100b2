// ZuUpdate.log beside the updater: one UTF-8 line per thing it did, with the
// milliseconds since it started, flushed at once so that a crash or a kill
// still leaves everything before it readable. A log that cannot be opened is
// silently skipped.
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string_view>

namespace updater {

class UpdaterLog {
 public:
  explicit UpdaterLog(const std::filesystem::path& file);
  void Write(std::string_view line);

 private:
  struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  std::unique_ptr<std::FILE, FileCloser> file_;
  unsigned long long started_ms_ = 0;
};

}  // namespace updater
