/*
 * Adds the launcher and the game client to the authorized applications of the Windows Firewall's
 * current profile. RegisterFirewallExceptions works out the two paths, and AddFirewallApplication
 * turns each path and its display name into BSTRs. AuthorizeInProfile then walks from the firewall
 * manager down to the application list and adds the entry.
 */
#include "app/firewall_win.h"

#include <netfw.h>
#include <oleauto.h>

#include "app/launcher_folder.h"
#include "base/owners_win.h"
#include "framework/com_ptr_win.h"
#include "platform/process_paths.h"
#include "services/game_launch.h"

namespace {

// Needs COM initialised on this thread. Each getter's pointer is checked as well as its HRESULT,
// so success without an object ends as E_FAIL.
HRESULT AuthorizeInProfile(BSTR path, BSTR name) {
  framework::ComPtr<INetFwMgr> manager;
  HRESULT hr = CoCreateInstance(__uuidof(NetFwMgr), nullptr, CLSCTX_INPROC_SERVER, __uuidof(INetFwMgr),
                                reinterpret_cast<void**>(manager.ReleaseAndGetAddressOf()));
  if (FAILED(hr)) return hr;

  framework::ComPtr<INetFwPolicy> policy;
  hr = manager->get_LocalPolicy(policy.ReleaseAndGetAddressOf());
  if (FAILED(hr)) return hr;
  if (!policy) return E_FAIL;

  framework::ComPtr<INetFwProfile> profile;
  hr = policy->get_CurrentProfile(profile.ReleaseAndGetAddressOf());
  if (FAILED(hr)) return hr;
  if (!profile) return E_FAIL;

  framework::ComPtr<INetFwAuthorizedApplications> applications;
  hr = profile->get_AuthorizedApplications(applications.ReleaseAndGetAddressOf());
  if (FAILED(hr)) return hr;
  if (!applications) return E_FAIL;

  framework::ComPtr<INetFwAuthorizedApplication> application;
  hr = CoCreateInstance(__uuidof(NetFwAuthorizedApplication), nullptr, CLSCTX_INPROC_SERVER,
                        __uuidof(INetFwAuthorizedApplication),
                        reinterpret_cast<void**>(application.ReleaseAndGetAddressOf()));
  if (FAILED(hr)) return hr;

  hr = application->put_ProcessImageFileName(path);
  if (FAILED(hr)) return hr;
  hr = application->put_Name(name);
  if (FAILED(hr)) return hr;
  return applications->Add(application.Get());
}

}  // namespace

HRESULT AddFirewallApplication(const wchar_t* program_path, const wchar_t* display_name) {
  if (!program_path || !display_name) return E_INVALIDARG;
  UniqueBstr path = MakeBstr(program_path);
  UniqueBstr name = MakeBstr(display_name);
  if (!path || !name) return E_OUTOFMEMORY;
  // Must come before AuthorizeInProfile creates its objects; the interface pointers are local to
  // that function, so they are released before this goes out of scope.
  ComApartment com;
  return AuthorizeInProfile(path.Get(), name.Get());
}

// Returns true on every path: both HRESULTs are dropped, so a failed launcher entry does not hold
// back the client's.
bool RegisterFirewallExceptions() {
  // The full path however long: a cut one would authorise another program.
  const std::wstring executable = platform::ExecutablePath().wstring();
  if (executable.empty()) return true;
  AddFirewallApplication(executable.c_str(), L"Marrowkick Launcher");
  std::wstring client = GameClientPathFrom(FolderOfExecutable(executable));
  AddFirewallApplication(client.c_str(), L"Marrowkick");
  return true;
}
