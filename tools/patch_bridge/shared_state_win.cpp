/*
 * Places one BridgeRecord in named memory that processes share. Open turns the library's path into
 * two object names, creates or joins the mutex and the mapping, and maps the record; WithRecord
 * then takes the mutex through Lock for each access. Close undoes this and may be called at any
 * stage, so Open also uses it to clean up after a failure.
 */
#include "patch_bridge/shared_state_win.h"

#include <cstdint>
#include <cwchar>
#include <vector>

namespace kv {
namespace {

// Long enough for any holder that is still alive; a writer that crashed while
// holding the mutex abandons it, and the next waiter gets it at once.
constexpr DWORD kLockTimeoutMs = 5000;

std::wstring ModulePath(HMODULE module) {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    DWORD length = GetModuleFileNameW(module, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return {};
    if (length < buffer.size()) return std::wstring(buffer.data(), length);
    if (buffer.size() >= 32768) return {};
    buffer.resize(buffer.size() * 2);
  }
}

// The same file reached by two spellings (case, short names, "..") must give
// the same names.
std::wstring CanonicalPath(const std::wstring& path) {
  // Each step is optional: if the full or the long form cannot be had, the result so far is
  // carried on.
  std::wstring result = path;
  DWORD full_length = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (full_length) {
    std::wstring full(full_length, L'\0');
    DWORD written = GetFullPathNameW(path.c_str(), full_length, full.data(), nullptr);
    if (written && written < full_length) result.assign(full.data(), written);
  }
  DWORD long_length = GetLongPathNameW(result.c_str(), nullptr, 0);
  if (long_length) {
    std::wstring long_path(long_length, L'\0');
    DWORD written = GetLongPathNameW(result.c_str(), long_path.data(), long_length);
    if (written && written < long_length) result.assign(long_path.data(), written);
  }
  if (!result.empty()) CharLowerBuffW(result.data(), static_cast<DWORD>(result.size()));
  return result;
}

// FNV-1a over 16-bit units instead of bytes. Processes meet only if they compute the same value,
// so a change here separates them from any library still using the old one.
std::uint64_t Fnv1a(const std::wstring& text) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (wchar_t unit : text) {
    hash ^= static_cast<std::uint16_t>(unit);
    hash *= 0x100000001b3ull;
  }
  return hash;
}

}  // namespace

std::wstring SharedObjectName(const std::wstring& library_path, const wchar_t* suffix) {
  // The fixed part and the 16 hash digits take 45 characters, which leaves 50 for the suffix and
  // one for the NUL.
  wchar_t name[96];
  std::swprintf(name, sizeof(name) / sizeof(name[0]), L"Local\\MarrowkickPatchBridge-%016llx-%ls",
                static_cast<unsigned long long>(Fnv1a(CanonicalPath(library_path))), suffix);
  return name;
}

bool SharedState::Open(HMODULE module) {
  Close();
  std::wstring path = ModulePath(module);
  if (path.empty()) return false;
  std::wstring mapping_name = SharedObjectName(path, L"state");
  std::wstring mutex_name = SharedObjectName(path, L"lock");

  mutex_ = UniqueHandle(CreateMutexW(nullptr, FALSE, mutex_name.c_str()));
  // INVALID_HANDLE_VALUE asks for memory backed by the paging file. If the name already exists,
  // the existing mapping is opened with its contents intact.
  mapping_ = UniqueHandle(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                                    sizeof(BridgeRecord), mapping_name.c_str()));
  if (!mutex_ || !mapping_) {
    Close();
    return false;
  }
  record_.Reset(
      static_cast<BridgeRecord*>(MapViewOfFile(mapping_.Get(), FILE_MAP_ALL_ACCESS, 0, 0, sizeof(BridgeRecord))));
  if (!record_) {
    Close();
    return false;
  }
  std::wstring note = L"kv.dll: shared state " + mapping_name + L"\n";
  OutputDebugStringW(note.c_str());
  return true;
}

void SharedState::Close() {
  // Without a record WithRecord refuses every access. The shared contents last until the last
  // process lets go of the mapping.
  record_.Reset();
  mapping_.Reset();
  mutex_.Reset();
}

bool SharedState::Lock() {
  DWORD result = WaitForSingleObject(mutex_.Get(), kLockTimeoutMs);
  // An abandoned mutex is owned by this thread too and must be released like any other. Its last
  // holder may have stopped halfway through a write.
  return result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
}

SharedState& TheSharedState() {
  static SharedState state;
  return state;
}

}  // namespace kv
