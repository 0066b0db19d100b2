/*
 * Reads whole files into memory, and ties a temporary folder and a change of current directory to
 * the lifetime of an object.
 */
#include "bench_files.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

namespace bench {

std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& file) {
  std::ifstream stream(file, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

ScratchFolder::ScratchFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "marrowkick-bench-XXXXXX").string();
  // mkdtemp fills in the X's in place, so `pattern` is a real folder's name only on success.
  if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path ScratchFolder::Write(const std::filesystem::path& name, std::string_view bytes) const {
  std::filesystem::path file = path_ / name;
  // A stream creates no folders, so "Bin/.keep" needs Bin made first.
  std::filesystem::create_directories(file.parent_path());
  // The temporary stream closes at the end of this statement, before the path is returned.
  std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return file;
}

// The old directory is saved before the switch; nested scopes must end in reverse order.
CurrentDirectoryScope::CurrentDirectoryScope(const std::filesystem::path& folder)
    : previous_(std::filesystem::current_path()) {
  std::filesystem::current_path(folder);
}

CurrentDirectoryScope::~CurrentDirectoryScope() {
  // With an error code, a failed restore does not throw out of the destructor.
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
}

}  // namespace bench
