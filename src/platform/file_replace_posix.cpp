/*
 * Writes a file and forces it to the disk, and moves one file over another with a rename that is
 * then flushed through the folder's own descriptor.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/file_descriptor_posix.h"
#include "platform/file_replace.h"

namespace platform {
namespace {

bool WriteAll(int fd, std::string_view contents) {
  const char* data = contents.data();
  size_t left = contents.size();
  while (left > 0) {
    ssize_t written = ::write(fd, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    left -= static_cast<size_t>(written);
  }
  return true;
}

// Makes a rename in `folder` durable. A failure here is not reported: the
// rename itself has already taken effect.
void FlushFolder(const std::filesystem::path& folder) {
  // A bare name such as "a.txt" has an empty parent path, so "." is opened instead.
  FileDescriptor fd(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.valid()) ::fsync(fd.get());
}

}  // namespace

bool WriteFileDurably(const std::filesystem::path& file, std::string_view contents) {
  FileDescriptor fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (!fd.valid()) return false;
  bool written = WriteAll(fd.get(), contents) && ::fsync(fd.get()) == 0;
  // Close stands on the left so that it runs even after a failed write; an error it reports turns
  // the result false, and the partial file is unlinked.
  written = fd.Close() && written;
  if (!written) ::unlink(file.c_str());
  return written;
}

bool ReplaceFileAtomically(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (std::rename(from.c_str(), to.c_str()) != 0) return false;
  FlushFolder(to.parent_path());
  return true;
}

}  // namespace platform
