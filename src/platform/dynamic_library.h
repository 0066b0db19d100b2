// A loaded shared library (DLL or .so). Move-only; `Release` keeps the
// library loaded for the rest of the process, which is how the patch bridge
// is held.
#pragma once

#include <filesystem>

namespace platform {

class DynamicLibrary {
 public:
  DynamicLibrary() = default;
  ~DynamicLibrary();
  DynamicLibrary(DynamicLibrary&& other) noexcept;
  DynamicLibrary& operator=(DynamicLibrary&& other) noexcept;
  DynamicLibrary(const DynamicLibrary&) = delete;
  DynamicLibrary& operator=(const DynamicLibrary&) = delete;

  // Loads exactly the file at `path` (an absolute path; no search).
  bool Open(const std::filesystem::path& path);
  bool IsOpen() const { return handle_ != nullptr; }
  // The address of an exported name, or null.
  void* Symbol(const char* name) const;
  // Gives up ownership: the library stays loaded until the process ends.
  void* Release();

 private:
  void Close();
  void* handle_ = nullptr;
};

}  // namespace platform
