#include "app/firewall_win.h"

#include <netfw.h>
#include <oleauto.h>

#include "app/launcher_folder.h"

namespace {

// Owns one COM interface pointer.
template <typename T>
class ComRef {
 public:
  ComRef() = default;
  ~ComRef() {
    if (ptr_) ptr_->Release();
  }
  ComRef(const ComRef&) = delete;
  ComRef& operator=(const ComRef&) = delete;
  T** Receive() { return &ptr_; }
  void** ReceiveVoid() { return reinterpret_cast<void**>(&ptr_); }
  T* operator->() const { return ptr_; }
  T* get() const { return ptr_; }
  explicit operator bool() const { return ptr_ != nullptr; }

 private:
  T* ptr_ = nullptr;
};

// A BSTR that frees itself.
class ScopedBstr {
 public:
  explicit ScopedBstr(const wchar_t* text) : value_(SysAllocString(text)) {}
  ~ScopedBstr() { SysFreeString(value_); }
  ScopedBstr(const ScopedBstr&) = delete;
  ScopedBstr& operator=(const ScopedBstr&) = delete;
  BSTR get() const { return value_; }

 private:
  BSTR value_;
};

// Uninitialises COM only where this thread's initialisation succeeded.
class ScopedComInit {
 public:
  ScopedComInit() : initialized_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
  ~ScopedComInit() {
    if (initialized_) CoUninitialize();
  }
  ScopedComInit(const ScopedComInit&) = delete;
  ScopedComInit& operator=(const ScopedComInit&) = delete;

 private:
  bool initialized_;
};

HRESULT AuthorizeInProfile(BSTR path, BSTR name) {
  ComRef<INetFwMgr> manager;
  HRESULT hr = CoCreateInstance(__uuidof(NetFwMgr), nullptr, CLSCTX_INPROC_SERVER, __uuidof(INetFwMgr),
                                manager.ReceiveVoid());
  if (FAILED(hr)) return hr;

  ComRef<INetFwPolicy> policy;
  hr = manager->get_LocalPolicy(policy.Receive());
  if (FAILED(hr)) return hr;
  if (!policy) return E_FAIL;

  ComRef<INetFwProfile> profile;
  hr = policy->get_CurrentProfile(profile.Receive());
  if (FAILED(hr)) return hr;
  if (!profile) return E_FAIL;

  ComRef<INetFwAuthorizedApplications> applications;
  hr = profile->get_AuthorizedApplications(applications.Receive());
  if (FAILED(hr)) return hr;
  if (!applications) return E_FAIL;

  ComRef<INetFwAuthorizedApplication> application;
  hr = CoCreateInstance(__uuidof(NetFwAuthorizedApplication), nullptr, CLSCTX_INPROC_SERVER,
                        __uuidof(INetFwAuthorizedApplication), application.ReceiveVoid());
  if (FAILED(hr)) return hr;

  hr = application->put_ProcessImageFileName(path);
  if (FAILED(hr)) return hr;
  hr = application->put_Name(name);
  if (FAILED(hr)) return hr;
  return applications->Add(application.get());
}

}  // namespace

HRESULT AddFirewallApplication(const wchar_t* program_path, const wchar_t* display_name) {
  if (!program_path || !display_name) return E_INVALIDARG;
  ScopedBstr path(program_path);
  ScopedBstr name(display_name);
  if (!path.get() || !name.get()) return E_OUTOFMEMORY;
  ScopedComInit com;
  return AuthorizeInProfile(path.get(), name.get());
}

bool RegisterFirewallExceptions() {
  wchar_t executable[MAX_PATH] = {};
  DWORD length = GetModuleFileNameW(nullptr, executable, MAX_PATH);
  AddFirewallApplication(executable, L"Marrowkick Launcher");
  std::wstring client = GameClientPathFrom(FolderOfExecutable(std::wstring_view(executable, length)));
  AddFirewallApplication(client.c_str(), L"Marrowkick");
  return true;
}
