// Files and folders in places that other programs can write to (the
// temporary folder, the game folder), handled as themselves only: a link,
// junction or other reparse point that another program planted under a name
// is never followed, written through, read through or entered. The launcher
// runs elevated, so whatever it did through such a link it would do to the
// link's target with the administrator's rights.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct FolderEntry {
  std::wstring name;
  bool folder = false;
  bool link = false;  // a link or junction: never entered, never removed
};

// The entries of `folder` (not "." and ".."), each marked as a folder or a
// link. False when the folder can't be read.
bool ListFolder(const std::filesystem::path& folder, std::vector<FolderEntry>& entries);

// Removes the files of `folder` whose names are in `names`, and then the
// folder itself if that left it empty. The folder is passed over when it is
// itself a link, and so is each entry that is a link or a folder; nothing is
// removed through a link. True when the folder is gone.
bool RemoveFolderOfFiles(const std::filesystem::path& folder, const std::vector<std::wstring>& names);

// A file written in place, for a fixed name in a shared folder: created new,
// or an existing file of that name emptied, but only when it is a plain file
// that has no other name; a link, a folder, or a second name of another file
// (a hard link) is refused and left as it is.
class PlainFileWriter {
 public:
  PlainFileWriter() = default;
  ~PlainFileWriter();
  PlainFileWriter(const PlainFileWriter&) = delete;
  PlainFileWriter& operator=(const PlainFileWriter&) = delete;

  bool Open(const std::filesystem::path& file);
  // Appends `bytes`; it has reached the system when the call returns.
  bool Write(std::string_view bytes);

 private:
#if defined(_WIN32)
  void* handle_ = nullptr;
#else
  int fd_ = -1;
#endif
};

// A file read in place from a shared folder, a piece at a time: opened only
// when it is a plain file under that name (no link, no folder), so what is
// read is the file that was named.
class PlainFileReader {
 public:
  PlainFileReader() = default;
  ~PlainFileReader();
  PlainFileReader(const PlainFileReader&) = delete;
  PlainFileReader& operator=(const PlainFileReader&) = delete;

  bool Open(const std::filesystem::path& file);
  // Its size when it was opened.
  std::uintmax_t Size() const { return size_; }
  // Up to `size` bytes into `buffer`: the count read, 0 at the end, -1 on an
  // error.
  long long Read(char* buffer, std::size_t size);
  // Moves to `offset` bytes from the start.
  bool SeekFromStart(std::uintmax_t offset);

 private:
#if defined(_WIN32)
  void* handle_ = nullptr;
#else
  int fd_ = -1;
#endif
  std::uintmax_t size_ = 0;
};

// Copies `source` to `target`, which is created new, taking only the last
// `max_bytes` of a larger source, from the first line that begins in them.
// A source that is a link or not a plain file is refused. False, and no
// target left, when anything fails.
bool CopyFileEnd(const std::filesystem::path& source, const std::filesystem::path& target,
                 std::uintmax_t max_bytes);

// The part of a file's cut-off end from its first whole line on: what
// follows the first line feed, or all of `end` when it holds none.
std::string_view FromFirstWholeLine(std::string_view end);

}  // namespace platform
