/*
 * Opens a target by asking the desktop's Explorer process to do it, and falls back to
 * ShellExecuteW in this process when any step of that fails. The desktop path goes from the list
 * of shell windows to the desktop's browser, its active view, the view's automation object and
 * finally the application object that launches the target. Each step needs the interface obtained
 * by the one before, so the first failure ends the chain and its HRESULT reaches the caller.
 */
#include "framework/shell_open_win.h"

#include <exdisp.h>
#include <oleauto.h>
#include <servprov.h>
#include <shellapi.h>
#include <shldisp.h>
#include <shlguid.h>
#include <shlobj.h>
#include <shobjidl.h>

#include "base/owners_win.h"
#include "framework/com_ptr_win.h"

namespace {

template <typename Interface>
HRESULT Query(IUnknown* object, REFIID iid, framework::ComPtr<Interface>& result) {
  // Lets a call that succeeded but returned no object end as an ordinary failure instead of a null
  // dereference.
  if (object == nullptr) return E_POINTER;
  return object->QueryInterface(iid, reinterpret_cast<void**>(result.ReleaseAndGetAddressOf()));
}

// The desktop's shell: the folder view of the desktop window that Explorer
// lists among its shell windows, and that view's application object.
HRESULT DesktopShellDispatch(framework::ComPtr<IShellDispatch2>& shell) {
  framework::ComPtr<IShellWindows> windows;
  // The shell windows object is served by another process, hence the local server context; the
  // calls made through it are marshalled there.
  HRESULT hr = ::CoCreateInstance(CLSID_ShellWindows, nullptr, CLSCTX_LOCAL_SERVER, IID_IShellWindows,
                                  reinterpret_cast<void**>(windows.ReleaseAndGetAddressOf()));
  if (FAILED(hr)) return hr;

  // The desktop is looked up by its folder id, passed as an integer variant, together with the
  // SWC_DESKTOP window class.
  ScopedVariant location;
  location.Get().vt = VT_I4;
  location.Get().lVal = CSIDL_DESKTOP;
  ScopedVariant root;
  long window = 0;
  framework::ComPtr<IDispatch> desktop;
  // SWFO_NEEDDISPATCH asks for the window's IDispatch as well as its handle; the steps below use
  // only the former.
  hr = windows->FindWindowSW(&location.Get(), &root.Get(), SWC_DESKTOP, &window, SWFO_NEEDDISPATCH,
                             desktop.ReleaseAndGetAddressOf());
  // S_FALSE: no desktop window among them.
  if (hr != S_OK) return FAILED(hr) ? hr : E_FAIL;
  if (!desktop) return E_FAIL;

  framework::ComPtr<IServiceProvider> services;
  if (FAILED(hr = Query(desktop.Get(), IID_IServiceProvider, services))) return hr;
  framework::ComPtr<IShellBrowser> browser;
  hr = services->QueryService(SID_STopLevelBrowser, IID_IShellBrowser,
                              reinterpret_cast<void**>(browser.ReleaseAndGetAddressOf()));
  if (FAILED(hr)) return hr;
  framework::ComPtr<IShellView> view;
  if (FAILED(hr = browser->QueryActiveShellView(view.ReleaseAndGetAddressOf()))) return hr;
  if (!view) return E_FAIL;
  framework::ComPtr<IDispatch> background;
  // SVGIO_BACKGROUND asks for the object of the view itself, not of the items in it.
  hr = view->GetItemObject(SVGIO_BACKGROUND, IID_IDispatch, reinterpret_cast<void**>(background.ReleaseAndGetAddressOf()));
  if (FAILED(hr)) return hr;
  framework::ComPtr<IShellFolderViewDual> folderView;
  if (FAILED(hr = Query(background.Get(), IID_IShellFolderViewDual, folderView))) return hr;
  framework::ComPtr<IDispatch> application;
  if (FAILED(hr = folderView->get_Application(application.ReleaseAndGetAddressOf()))) return hr;
  return Query(application.Get(), IID_IShellDispatch2, shell);
}

HRESULT OpenOnTheDesktop(const wchar_t* target) {
  framework::ComPtr<IShellDispatch2> shell;
  HRESULT hr = DesktopShellDispatch(shell);
  if (FAILED(hr)) return hr;
  UniqueBstr file = MakeBstr(target);
  if (!file) return E_OUTOFMEMORY;
  ScopedVariant noArguments;
  ScopedVariant noFolder;
  ScopedVariant verb;
  verb.Get().vt = VT_BSTR;
  verb.Get().bstrVal = ::SysAllocString(L"open");
  // SysAllocString returns null when memory runs out; without this check the verb would go out as
  // an empty string.
  if (verb.Get().bstrVal == nullptr) return E_OUTOFMEMORY;
  ScopedVariant show;
  show.Get().vt = VT_I4;
  show.Get().lVal = SW_SHOWNORMAL;
  return shell->ShellExecute(file.Get(), noArguments.Get(), noFolder.Get(), verb.Get(), show.Get());
}

}  // namespace

namespace framework {

ShellOpenResult OpenThroughDesktopShell(const wchar_t* target) {
  ShellOpenResult result;
  // A null target opens nothing, not even through the fallback, and leaves desktop_result at
  // E_FAIL.
  if (target == nullptr) return result;
  {
    // An apartment of its own where the thread has none; a thread in the
    // multithreaded one (RPC_E_CHANGED_MODE) keeps it and can call as well.
    const ComApartment com(COINIT_APARTMENTTHREADED);
    // The interface pointers are locals of this call, so they are released before the apartment's
    // scope closes.
    result.desktop_result = OpenOnTheDesktop(target);
  }
  result.through_desktop = SUCCEEDED(result.desktop_result);
  if (!result.through_desktop) ::ShellExecuteW(nullptr, L"open", target, nullptr, nullptr, SW_SHOWNORMAL);
  return result;
}

}  // namespace framework
