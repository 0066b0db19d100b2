// Owners of Win32 resources, one small move-only class per kind: each
// releases what it holds when it goes, Detach() hands it over unreleased and
// Receive() gives the address an API writes a new one to. Launcher-neutral:
// the framework, the launcher, the tools and the benchmarks all use these.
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

struct KernelHandleTraits {
  using Value = HANDLE;
  static Value None() { return nullptr; }
  static bool IsNone(Value value) { return value == nullptr || value == INVALID_HANDLE_VALUE; }
  static void Release(Value value) { ::CloseHandle(value); }
};
using UniqueHandle = UniqueOwner<KernelHandleTraits>;

struct ModuleTraits {
  using Value = HMODULE;
  static Value None() { return nullptr; }
  static bool IsNone(Value value) { return value == nullptr; }
  static void Release(Value value) { ::FreeLibrary(value); }
};
// A library loaded with LoadLibrary.
using UniqueModule = UniqueOwner<ModuleTraits>;

struct BstrTraits {
  using Value = BSTR;
  static Value None() { return nullptr; }
  static bool IsNone(Value value) { return value == nullptr; }
  static void Release(Value value) { ::SysFreeString(value); }
};
using UniqueBstr = UniqueOwner<BstrTraits>;

inline UniqueBstr MakeBstr(const wchar_t* text) { return UniqueBstr(::SysAllocString(text)); }

template <typename Object>
struct GdiObjectTraits {
  using Value = Object;
  static Value None() { return nullptr; }
  static bool IsNone(Value value) { return value == nullptr; }
  static void Release(Value value) { ::DeleteObject(value); }
};
// A GDI object (font, brush, bitmap, ...) that is not selected anywhere when
// its owner goes.
template <typename Object>
using UniqueGdiObject = UniqueOwner<GdiObjectTraits<Object>>;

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

// This thread's COM apartment, uninitialised only where its initialisation
// succeeded (S_FALSE, already initialised, counts and is balanced too).
class ComApartment {
 public:
  explicit ComApartment(DWORD model = COINIT_APARTMENTTHREADED)
      : initialised_(SUCCEEDED(::CoInitializeEx(nullptr, model))) {}
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;
  ~ComApartment() {
    if (initialised_) ::CoUninitialize();
  }
  bool Initialised() const { return initialised_; }

 private:
  bool initialised_;
};
