// Owners of Win32 resources, one small class per kind, never copied: each
// releases what it holds when it goes. The UniqueOwner kinds move, Detach()
// hands the value over unreleased and Receive() gives the address an API
// writes a new one to; WindowDc and RemoteMemory stay in the scope that made
// them. Launcher-neutral: the framework, the launcher, the tools, the tests
// and the benchmarks all use these.
//
// A handle owner takes both null and INVALID_HANDLE_VALUE for "none" (some
// creators fail with the one, CreateFileW with the other), so a failed
// creation never reaches CloseHandle.
#pragma once

#include <windows.h>
#include <objbase.h>
#include <oleauto.h>

// The owner of one value; Traits gives the type, the "none" value, what else
// counts as none, and the release.
template <typename Traits>
class UniqueOwner {
 public:
  using Value = typename Traits::Value;

  UniqueOwner() = default;
  explicit UniqueOwner(Value value) : value_(Traits::IsNone(value) ? Traits::None() : value) {}
  UniqueOwner(const UniqueOwner&) = delete;
  UniqueOwner& operator=(const UniqueOwner&) = delete;
  UniqueOwner(UniqueOwner&& other) noexcept : value_(other.Detach()) {}
  UniqueOwner& operator=(UniqueOwner&& other) noexcept {
    if (this != &other) Reset(other.Detach());
    return *this;
  }
  ~UniqueOwner() { Reset(); }

  Value Get() const { return value_; }
  explicit operator bool() const { return !Traits::IsNone(value_); }

  // Releases the value held and keeps `value` (none for a none value).
  void Reset(Value value = Traits::None()) {
    if (!Traits::IsNone(value_)) Traits::Release(value_);
    value_ = Traits::IsNone(value) ? Traits::None() : value;
  }
  Value Detach() {
    const Value value = value_;
    value_ = Traits::None();
    return value;
  }
  // Releases the value held; the API then writes the new one here.
  Value* Receive() {
    Reset();
    return &value_;
  }

 private:
  Value value_ = Traits::None();
};

// The traits of a value that is none when null and is released by one call.
template <typename Type, auto ReleaseFunction>
struct NullIsNoneTraits {
  using Value = Type;
  static Value None() { return nullptr; }
  static bool IsNone(Value value) { return value == nullptr; }
  static void Release(Value value) { ReleaseFunction(value); }
};

struct KernelHandleTraits {
  using Value = HANDLE;
  static Value None() { return nullptr; }
  static bool IsNone(Value value) { return value == nullptr || value == INVALID_HANDLE_VALUE; }
  static void Release(Value value) { ::CloseHandle(value); }
};
using UniqueHandle = UniqueOwner<KernelHandleTraits>;

// A library loaded with LoadLibrary.
using UniqueModule = UniqueOwner<NullIsNoneTraits<HMODULE, &::FreeLibrary>>;

using UniqueBstr = UniqueOwner<NullIsNoneTraits<BSTR, &::SysFreeString>>;

inline UniqueBstr MakeBstr(const wchar_t* text) { return UniqueBstr(::SysAllocString(text)); }

// A GDI object (font, brush, bitmap, ...) that is not selected anywhere when
// its owner goes.
template <typename Object>
using UniqueGdiObject = UniqueOwner<NullIsNoneTraits<Object, &::DeleteObject>>;

// An icon or cursor this code created (CreateIconIndirect, LoadImageW
// without LR_SHARED), destroyed with DestroyIcon.
using UniqueIcon = UniqueOwner<NullIsNoneTraits<HICON, &::DestroyIcon>>;

// A DC this code created (CreateCompatibleDC, CreateDCW). Whatever is
// selected into it goes back first: declare its GdiSelection after it.
using UniqueDc = UniqueOwner<NullIsNoneTraits<HDC, &::DeleteDC>>;

// A window's DC from GetDC (the screen's for a null window), released to it
// with ReleaseDC.
class WindowDc {
 public:
  explicit WindowDc(HWND window = nullptr) : window_(window), dc_(::GetDC(window)) {}
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  ~WindowDc() {
    if (dc_ != nullptr) ::ReleaseDC(window_, dc_);
  }
  HDC Get() const { return dc_; }
  explicit operator bool() const { return dc_ != nullptr; }

 private:
  HWND window_;
  HDC dc_;
};

// An object selected into a DC; the object it displaced is selected back
// when the selection goes. A failed selection restores nothing.
class GdiSelection {
 public:
  GdiSelection() = default;
  GdiSelection(HDC dc, HGDIOBJ object) : dc_(dc), previous_(dc && object ? ::SelectObject(dc, object) : nullptr) {
    if (previous_ == HGDI_ERROR) previous_ = nullptr;
  }
  GdiSelection(const GdiSelection&) = delete;
  GdiSelection& operator=(const GdiSelection&) = delete;
  GdiSelection(GdiSelection&& other) noexcept : dc_(other.dc_), previous_(other.previous_) {
    other.previous_ = nullptr;
  }
  GdiSelection& operator=(GdiSelection&& other) noexcept {
    if (this != &other) {
      Reset();
      dc_ = other.dc_;
      previous_ = other.previous_;
      other.previous_ = nullptr;
    }
    return *this;
  }
  ~GdiSelection() { Reset(); }

  bool Selected() const { return previous_ != nullptr; }
  HGDIOBJ Previous() const { return previous_; }
  // Selects the displaced object back now.
  void Reset() {
    if (previous_ != nullptr) ::SelectObject(dc_, previous_);
    previous_ = nullptr;
  }

 private:
  HDC dc_ = nullptr;
  HGDIOBJ previous_ = nullptr;
};

// A global memory block (GlobalAlloc), for a stream on memory that may take
// it over (Detach once it did).
using UniqueGlobalMemory = UniqueOwner<NullIsNoneTraits<HGLOBAL, &::GlobalFree>>;

// Memory the system allocated for the caller to free with LocalFree
// (CommandLineToArgvW's array, FormatMessageW's text), as `Pointer`.
template <typename Pointer>
using UniqueLocalMemory = UniqueOwner<NullIsNoneTraits<Pointer, &::LocalFree>>;

// A view of a file mapping from MapViewOfFile, as `Pointer`.
template <typename Pointer>
using UniqueMappedView = UniqueOwner<NullIsNoneTraits<Pointer, &::UnmapViewOfFile>>;

// A key opened or created with RegOpenKeyExW or RegCreateKeyExW.
using UniqueRegistryKey = UniqueOwner<NullIsNoneTraits<HKEY, &::RegCloseKey>>;

// The environment block from GetEnvironmentStringsW.
using UniqueEnvironmentStrings = UniqueOwner<NullIsNoneTraits<wchar_t*, &::FreeEnvironmentStringsW>>;

// Memory reserved and committed in another process with VirtualAllocEx,
// released with VirtualFreeEx. The process handle stays its owner's.
class RemoteMemory {
 public:
  RemoteMemory(HANDLE process, SIZE_T size, DWORD protection = PAGE_READWRITE)
      : process_(process),
        address_(::VirtualAllocEx(process, nullptr, size, MEM_RESERVE | MEM_COMMIT, protection)) {}
  RemoteMemory(const RemoteMemory&) = delete;
  RemoteMemory& operator=(const RemoteMemory&) = delete;
  ~RemoteMemory() {
    if (address_ != nullptr) ::VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
  }
  void* Get() const { return address_; }
  explicit operator bool() const { return address_ != nullptr; }

 private:
  HANDLE process_;
  void* address_;
};

// The two handles of a process created with CreateProcessW, closed together.
class ProcessInformation {
 public:
  ProcessInformation() = default;
  ProcessInformation(const ProcessInformation&) = delete;
  ProcessInformation& operator=(const ProcessInformation&) = delete;
  ~ProcessInformation() { Reset(); }

  PROCESS_INFORMATION* Receive() {
    Reset();
    return &info_;
  }
  HANDLE Process() const { return info_.hProcess; }
  HANDLE Thread() const { return info_.hThread; }
  DWORD ProcessId() const { return info_.dwProcessId; }
  // Hands the handles over to owners of their own.
  UniqueHandle TakeProcess() { return UniqueHandle(Exchange(info_.hProcess)); }
  UniqueHandle TakeThread() { return UniqueHandle(Exchange(info_.hThread)); }
  void Reset() {
    UniqueHandle(Exchange(info_.hProcess));
    UniqueHandle(Exchange(info_.hThread));
    info_ = PROCESS_INFORMATION{};
  }

 private:
  static HANDLE Exchange(HANDLE& handle) {
    const HANDLE taken = handle;
    handle = nullptr;
    return taken;
  }
  PROCESS_INFORMATION info_{};
};

// A VARIANT, cleared (its text or object released) when it goes; Receive()
// clears it for an API to fill anew.
class ScopedVariant {
 public:
  ScopedVariant() { ::VariantInit(&value_); }
  ScopedVariant(const ScopedVariant&) = delete;
  ScopedVariant& operator=(const ScopedVariant&) = delete;
  ~ScopedVariant() { ::VariantClear(&value_); }
  VARIANT& Get() { return value_; }
  const VARIANT& Get() const { return value_; }
  VARIANT* Receive() {
    ::VariantClear(&value_);
    return &value_;
  }

 private:
  VARIANT value_;
};

// This thread's COM apartment, uninitialised only where its initialisation
// succeeded (S_FALSE, already initialised, counts and is balanced too).
class ComApartment {
 public:
  explicit ComApartment(DWORD model = COINIT_APARTMENTTHREADED) : result_(::CoInitializeEx(nullptr, model)) {}
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;
  ~ComApartment() {
    if (Initialised()) ::CoUninitialize();
  }
  bool Initialised() const { return SUCCEEDED(result_); }
  // What CoInitializeEx answered: S_OK, S_FALSE or the failure.
  HRESULT Result() const { return result_; }

 private:
  HRESULT result_;
};
