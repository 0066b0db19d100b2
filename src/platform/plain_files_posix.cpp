/*
 * Lists, clears, writes, reads and copies files through POSIX descriptors. Files are opened with
 * O_NOFOLLOW, and an existing one is then judged by fstat on the open descriptor, so a name
 * swapped afterwards can't change what was checked. A FileDescriptor holds each new descriptor
 * until the checks pass; Release then hands it to the reader or writer, whose destructor closes
 * it.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "platform/file_descriptor_posix.h"
#include "platform/plain_files.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Loops because write may take fewer bytes than offered: of 10 bytes, 4 may go first and 6 next. A
// result of 0 counts as failure, so the loop can't spin.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

}  // namespace

bool ListFolder(const fs::path& folder, std::vector<FolderEntry>& entries) {
  entries.clear();
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    std::error_code type_error;
    // symlink_status describes the link itself, so a link to a folder gets link = true and folder
    // = false.
    const fs::file_status status = it->symlink_status(type_error);
    FolderEntry entry;
    entry.name = it->path().filename().wstring();
    entry.link = fs::is_symlink(status);
    entry.folder = fs::is_directory(status);
    entries.push_back(entry);
  }
  return !error;
}

bool RemoveFolderOfFiles(const fs::path& folder, const std::vector<std::wstring>& names) {
  std::error_code error;
  if (!fs::is_directory(fs::symlink_status(folder, error))) return false;
  std::vector<FolderEntry> entries;
  if (!ListFolder(folder, entries)) return false;
  for (const FolderEntry& entry : entries) {
    if (entry.folder || entry.link || std::find(names.begin(), names.end(), entry.name) == names.end()) continue;
    // unlink removes a name; it never follows one.
    ::unlink((folder / entry.name).c_str());
  }
  // rmdir fails on a folder that still holds anything, so one entry passed over above makes the
  // result false.
  return ::rmdir(folder.c_str()) == 0;
}

PlainFileWriter::~PlainFileWriter() {
  if (fd_ >= 0) ::close(fd_);
}

bool PlainFileWriter::Open(const fs::path& file) {
  if (fd_ >= 0 || file.empty()) return false;
  // With O_CREAT, O_EXCL fails on a name that exists in any form, a dangling link included.
  FileDescriptor fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
  if (!fd.valid() && errno == EEXIST) {
    // Opened without O_TRUNC: the file may be emptied only after fstat has shown a regular file
    // with a single name. O_NONBLOCK keeps the open from waiting on a FIFO.
    FileDescriptor existing(::open(file.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (!existing.valid() || ::fstat(existing.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink != 1 ||
        ::ftruncate(existing.get(), 0) != 0) {
      return false;
    }
    fd_ = existing.Release();
    return true;
  }
  if (!fd.valid()) return false;
  fd_ = fd.Release();
  return true;
}

bool PlainFileWriter::Write(std::string_view bytes) { return fd_ >= 0 && WriteAll(fd_, bytes); }

PlainFileReader::~PlainFileReader() {
  if (fd_ >= 0) ::close(fd_);
}

bool PlainFileReader::Open(const fs::path& file) {
  if (fd_ >= 0 || file.empty()) return false;
  FileDescriptor input(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat info {};
  if (!input.valid() || ::fstat(input.get(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  size_ = static_cast<std::uintmax_t>(info.st_size);
  fd_ = input.Release();
  return true;
}

long long PlainFileReader::Read(char* buffer, std::size_t size) {
  if (fd_ < 0) return -1;
  for (;;) {
    const ssize_t read = ::read(fd_, buffer, size);
    if (read < 0 && errno == EINTR) continue;
    return read;
  }
}

bool PlainFileReader::SeekFromStart(std::uintmax_t offset) {
  return fd_ >= 0 && ::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) >= 0;
}

bool CopyFileEnd(const fs::path& source, const fs::path& target, std::uintmax_t max_bytes) {
  FileDescriptor input(::open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat info {};
  if (!input.valid() || ::fstat(input.get(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  const auto total = static_cast<std::uintmax_t>(info.st_size);
  const std::uintmax_t taken = std::min(total, max_bytes);
  // With 1000 bytes and a limit of 300, reading starts at offset 700, which may lie inside a line.
  if (::lseek(input.get(), static_cast<off_t>(total - taken), SEEK_SET) < 0) return false;
  std::string bytes(static_cast<size_t>(taken), '\0');
  size_t read_so_far = 0;
  while (read_so_far < bytes.size()) {
    const ssize_t read = ::read(input.get(), &bytes[read_so_far], bytes.size() - read_so_far);
    if (read < 0 && errno == EINTR) continue;
    if (read < 0) return false;
    if (read == 0) break;  // the file shrank while it was read
    read_so_far += static_cast<size_t>(read);
  }
  bytes.resize(read_so_far);
  const std::string_view copied = taken < total ? FromFirstWholeLine(bytes) : std::string_view(bytes);

  FileDescriptor output(::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
  if (!output.valid()) return false;
  // The unlink is right only from here on: O_EXCL proved that this call made the target. When the
  // open fails, a file already there is left alone.
  if (!WriteAll(output.get(), copied)) {
    ::unlink(target.c_str());
    return false;
  }
  return true;
}

}  // namespace platform
