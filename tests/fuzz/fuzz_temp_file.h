// A scratch folder for the fuzz targets that read real files. It lives for one
// input: the fuzzer may end the process without running any clean-up, so
// nothing is left behind between inputs.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

class FuzzScratchFolder {
 public:
  FuzzScratchFolder()
      : path_(std::filesystem::temp_directory_path() / ("marrowkick-fuzz-" + std::to_string(getpid()))) {
    std::error_code error;
    std::filesystem::create_directories(path_, error);
    if (error) abort();
  }
  ~FuzzScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  FuzzScratchFolder(const FuzzScratchFolder&) = delete;
  FuzzScratchFolder& operator=(const FuzzScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // Writes the fuzz input to `name` in the folder.
  std::filesystem::path Write(const char* name, const uint8_t* data, size_t size) const {
    std::filesystem::path file = path_ / name;
    std::FILE* stream = std::fopen(file.c_str(), "wb");
    if (!stream) abort();
    if (size > 0 && std::fwrite(data, 1, size, stream) != size) abort();
    std::fclose(stream);
    return file;
  }

 private:
  std::filesystem::path path_;
};
