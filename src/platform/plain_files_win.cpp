// Every name is opened without following a reparse point and then checked on
// the open handle, so what is checked is what is used. Under Wine the open
// follows a Unix symbolic link whatever the flags, and a link to a file shows
// no reparse attribute; but the handle's path is then the target's, so a
// handle is taken as the entry itself only when its path is its folder's
// path and its name.
#include <windows.h>

#include <algorithm>
#include <cwctype>
#include <memory>

#include "base/owners_win.h"
#include "platform/plain_files.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// The handle is the link itself when the name is one; folders need the
// backup flag to be opened at all.
constexpr DWORD kNoFollow = FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS;

struct FindHandleTraits {
  using Value = HANDLE;
  static Value None() { return INVALID_HANDLE_VALUE; }
  static bool IsNone(Value value) { return value == INVALID_HANDLE_VALUE; }
  static void Release(Value value) { ::FindClose(value); }
};
using UniqueFindHandle = UniqueOwner<FindHandleTraits>;

// The handle's path on its volume ("\Users\...\Temp\info.txt").
bool HandlePath(HANDLE handle, std::wstring& path) {
  constexpr DWORD kSize = sizeof(FILE_NAME_INFO) + 32768 * sizeof(wchar_t);
  std::unique_ptr<unsigned char[]> buffer(new unsigned char[kSize]);
  auto* info = reinterpret_cast<FILE_NAME_INFO*>(buffer.get());
  if (!GetFileInformationByHandleEx(handle, FileNameInfo, info, kSize)) return false;
  path.assign(info->FileName, info->FileNameLength / sizeof(wchar_t));
  while (path.size() > 1 && path.back() == L'\\') path.pop_back();
  return true;
}

bool SameNameIgnoringCase(const std::wstring& a, const std::wstring& b) {
  return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
         CSTR_EQUAL;
}

UniqueHandle OpenNoFollow(const fs::path& path, DWORD access, DWORD disposition) {
  return UniqueHandle(
      CreateFileW(path.c_str(), access, kShareAll, nullptr, disposition, FILE_ATTRIBUTE_NORMAL | kNoFollow, nullptr));
}

// True when `handle`, opened from `path`, is the entry of that name in its
// folder and no reparse point: not a link, nor what a link leads to.
bool IsEntryItself(HANDLE handle, const fs::path& path) {
  FILE_ATTRIBUTE_TAG_INFO tag{};
  if (!GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof tag) ||
      (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    return false;
  }
  // The folder is taken as the system resolves it (a temporary folder may
  // lie behind a junction the user made); only the last name is checked.
  const fs::path absolute = fs::absolute(path);
  UniqueHandle parent(CreateFileW(absolute.parent_path().c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  std::wstring parent_path, entry_path;
  if (!parent || !HandlePath(parent.Get(), parent_path) || !HandlePath(handle, entry_path)) return false;
  if (parent_path != L"\\") parent_path += L'\\';
  return SameNameIgnoringCase(entry_path, parent_path + absolute.filename().wstring());
}

bool IsFolder(HANDLE handle) {
  FILE_ATTRIBUTE_TAG_INFO tag{};
  return GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof tag) &&
         (tag.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool RemoveThroughHandle(HANDLE handle) {
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = TRUE;
  return SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof disposition) != FALSE;
}

bool WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = bytes.size() > 0x10000000 ? 0x10000000 : static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

}  // namespace

bool ListFolder(const fs::path& folder, std::vector<FolderEntry>& entries) {
  entries.clear();
  WIN32_FIND_DATAW found;
  UniqueFindHandle search(FindFirstFileExW((folder / L"*").c_str(), FindExInfoBasic, &found, FindExSearchNameMatch,
                                           nullptr, FIND_FIRST_EX_LARGE_FETCH));
  if (!search) return false;
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    FolderEntry entry;
    entry.name = name;
    entry.folder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    entry.link = (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    entries.push_back(entry);
  } while (FindNextFileW(search.Get(), &found));
  return GetLastError() == ERROR_NO_MORE_FILES;
}

bool RemoveFolderOfFiles(const fs::path& folder, const std::vector<std::wstring>& names) {
  {
    // Held while the files go, so the folder stays the one checked.
    UniqueHandle self = OpenNoFollow(folder, FILE_READ_ATTRIBUTES, OPEN_EXISTING);
    if (!self || !IsFolder(self.Get()) || !IsEntryItself(self.Get(), folder)) return false;
    std::vector<FolderEntry> entries;
    if (!ListFolder(folder, entries)) return false;
    for (const FolderEntry& entry : entries) {
      if (entry.folder || entry.link) continue;
      const bool known = std::any_of(names.begin(), names.end(),
                                     [&](const std::wstring& name) { return SameNameIgnoringCase(name, entry.name); });
      if (!known) continue;
      const fs::path file = folder / entry.name;
      UniqueHandle handle = OpenNoFollow(file, DELETE | FILE_READ_ATTRIBUTES, OPEN_EXISTING);
      if (handle && !IsFolder(handle.Get()) && IsEntryItself(handle.Get(), file)) RemoveThroughHandle(handle.Get());
    }
  }
  // Only an empty folder goes; a link in its place (swapped in since the
  // check) would be removed as a link, never entered.
  return RemoveDirectoryW(folder.c_str()) != FALSE;
}

PlainFileWriter::~PlainFileWriter() {
  if (handle_) CloseHandle(static_cast<HANDLE>(handle_));
}

bool PlainFileWriter::Open(const fs::path& file) {
  if (handle_ || file.empty()) return false;
  // CREATE_NEW never follows anything: a name that exists in any form, a
  // link whose target is gone included, fails it.
  UniqueHandle handle = OpenNoFollow(file, GENERIC_WRITE, CREATE_NEW);
  if (!handle && GetLastError() == ERROR_FILE_EXISTS) {
    handle = OpenNoFollow(file, GENERIC_WRITE | FILE_READ_ATTRIBUTES, OPEN_EXISTING);
    BY_HANDLE_FILE_INFORMATION info{};
    if (!handle || IsFolder(handle.Get()) || !IsEntryItself(handle.Get(), file) ||
        !GetFileInformationByHandle(handle.Get(), &info) || info.nNumberOfLinks != 1 ||
        !SetEndOfFile(handle.Get())) {
      return false;
    }
  }
  if (!handle) return false;
  handle_ = handle.Detach();
  return true;
}

bool PlainFileWriter::Write(std::string_view bytes) {
  return handle_ && WriteAll(static_cast<HANDLE>(handle_), bytes);
}

PlainFileReader::~PlainFileReader() {
  if (handle_) CloseHandle(static_cast<HANDLE>(handle_));
}

bool PlainFileReader::Open(const fs::path& file) {
  if (handle_ || file.empty()) return false;
  UniqueHandle handle = OpenNoFollow(file, GENERIC_READ, OPEN_EXISTING);
  LARGE_INTEGER size{};
  if (!handle || IsFolder(handle.Get()) || !IsEntryItself(handle.Get(), file) || !GetFileSizeEx(handle.Get(), &size) ||
      size.QuadPart < 0) {
    return false;
  }
  size_ = static_cast<std::uintmax_t>(size.QuadPart);
  handle_ = handle.Detach();
  return true;
}

long long PlainFileReader::Read(char* buffer, std::size_t size) {
  if (!handle_) return -1;
  const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1 << 20));
  DWORD read = 0;
  if (!ReadFile(static_cast<HANDLE>(handle_), buffer, chunk, &read, nullptr)) return -1;
  return read;
}

bool PlainFileReader::SeekFromStart(std::uintmax_t offset) {
  LARGE_INTEGER position{};
  position.QuadPart = static_cast<LONGLONG>(offset);
  return handle_ && SetFilePointerEx(static_cast<HANDLE>(handle_), position, nullptr, FILE_BEGIN);
}

bool CopyFileEnd(const fs::path& source, const fs::path& target, std::uintmax_t max_bytes) {
  UniqueHandle input = OpenNoFollow(source, GENERIC_READ, OPEN_EXISTING);
  LARGE_INTEGER size{};
  if (!input || IsFolder(input.Get()) || !IsEntryItself(input.Get(), source) ||
      !GetFileSizeEx(input.Get(), &size) || size.QuadPart < 0) {
    return false;
  }
  const auto total = static_cast<std::uintmax_t>(size.QuadPart);
  const std::uintmax_t taken = total > max_bytes ? max_bytes : total;
  LARGE_INTEGER start{};
  start.QuadPart = static_cast<LONGLONG>(total - taken);
  if (!SetFilePointerEx(input.Get(), start, nullptr, FILE_BEGIN)) return false;
  std::string bytes(static_cast<size_t>(taken), '\0');
  size_t read_so_far = 0;
  while (read_so_far < bytes.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - read_so_far, 1 << 20));
    DWORD read = 0;
    if (!ReadFile(input.Get(), &bytes[read_so_far], chunk, &read, nullptr)) return false;
    if (read == 0) break;  // the file shrank while it was read
    read_so_far += read;
  }
  bytes.resize(read_so_far);
  std::string_view copied = taken < total ? FromFirstWholeLine(bytes) : std::string_view(bytes);

  UniqueHandle output = OpenNoFollow(target, GENERIC_WRITE | DELETE, CREATE_NEW);
  if (!output) return false;
  if (!WriteAll(output.Get(), copied)) {
    RemoveThroughHandle(output.Get());
    return false;
  }
  return true;
}

}  // namespace platform
