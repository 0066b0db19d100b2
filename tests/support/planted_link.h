// A link that another program plants, for the tests that check nothing
// follows one: a symbolic link natively; under Wine, whose
// CreateSymbolicLinkW makes nothing, a Unix symbolic link made by the host's
// ln, which Wine shows as a link (a directory link as a reparse point) the
// way a junction or a link shows on Windows. Removed again, as a link, when
// the object goes: it is declared after the folder that holds it, so that
// the folder's removal never follows it.
#pragma once

#include <filesystem>
#include <system_error>

#if defined(_WIN32)
#include <windows.h>

#include <string>
#include <vector>
#endif

namespace test_support {

class PlantedLink {
 public:
  PlantedLink(const std::filesystem::path& link, const std::filesystem::path& target) : link_(link) {
#if defined(_WIN32)
    if (WineUnixPath(target).empty()) {
      // Windows itself: a directory link or a file link as the target is.
      const DWORD flags = (std::filesystem::is_directory(target) ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0) |
                          SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE;
      planted_ = CreateSymbolicLinkW(link.c_str(), target.c_str(), flags) != FALSE;
      return;
    }
    planted_ = RunHostCommand(L"/bin/ln -s " + Quoted(WineUnixPath(target)) + L" " +
                              Quoted(WineUnixPath(link.parent_path()) + L"/" + link.filename().wstring())) &&
               WaitUntil(true);
#else
    std::error_code error;
    std::filesystem::create_symlink(target, link, error);
    planted_ = !error;
#endif
  }

  ~PlantedLink() {
    if (!planted_) return;
#if defined(_WIN32)
    if (WineUnixPath(link_.parent_path()).empty()) {
      if (!RemoveDirectoryW(link_.c_str())) DeleteFileW(link_.c_str());
      return;
    }
    // Wine's DeleteFileW removes what a link to a file leads to, not the link.
    if (RunHostCommand(L"/bin/rm -f " + Quoted(WineUnixPath(link_.parent_path()) + L"/" + link_.filename().wstring()))) {
      WaitUntil(false);
    }
#else
    std::error_code ignored;
    std::filesystem::remove(link_, ignored);
#endif
  }
  PlantedLink(const PlantedLink&) = delete;
  PlantedLink& operator=(const PlantedLink&) = delete;

  bool planted() const { return planted_; }

  // The link is still there and still leads to its target.
  bool Exists() const {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(link_, error)) && std::filesystem::exists(link_);
  }

 private:
#if defined(_WIN32)
  // The host's path of `path`, or empty when this is not Wine.
  static std::wstring WineUnixPath(const std::filesystem::path& path) {
    using UnixName = char*(__cdecl*)(const wchar_t*);
    auto unix_name = reinterpret_cast<UnixName>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!unix_name) return {};
    char* name = unix_name(std::filesystem::absolute(path).c_str());
    if (!name) return {};
    std::wstring wide;
    for (const char* c = name; *c; ++c) wide += static_cast<wchar_t>(static_cast<unsigned char>(*c));
    HeapFree(GetProcessHeap(), 0, name);
    return wide;
  }

  static std::wstring Quoted(const std::wstring& text) { return L"\"" + text + L"\""; }

  // start /wait does not wait for a host program: the link is looked for
  // until it is there (or gone), for at most 10 s.
  bool WaitUntil(bool present) const {
    for (int waited = 0; waited < 10000; waited += 20) {
      if ((GetFileAttributesW(link_.c_str()) != INVALID_FILE_ATTRIBUTES) == present) return true;
      Sleep(20);
    }
    return false;
  }

  // Runs a host program through Wine's start /unix.
  static bool RunHostCommand(const std::wstring& command) {
    std::wstring line = L"start.exe /wait /unix " + command;
    std::vector<wchar_t> buffer(line.begin(), line.end());
    buffer.push_back(0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(nullptr, buffer.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                        &info)) {
      return false;
    }
    WaitForSingleObject(info.hProcess, 30000);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return true;
  }
#endif

  std::filesystem::path link_;
  bool planted_ = false;
};

}  // namespace test_support
