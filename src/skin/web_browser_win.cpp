/*
 * Hosts the system's WebBrowser control in an MFC-style window and drives it through its control
 * site. Navigation and the document property go through late-bound dispatch calls, while silent
 * mode and the scroll bars use the typed COM interfaces. The free functions that take DISPPARAMS
 * serve the control's events: they write the Cancel argument in place, so they have to run while
 * the event is still being delivered. Without a control site the methods fail or do nothing.
 */
#include "skin/web_browser_win.h"

#include <exdisp.h>
#include <mshtml.h>

#include "base/owners_win.h"
#include "config/web_address.h"
#include "diagnostics/launcher_log.h"
#include "framework/control_site_win.h"
#include "framework/event_sink_map_win.h"

const CLSID kWebBrowserClassId = {
    0x8856F961, 0x340A, 0x11D0, {0xA9, 0x6B, 0x00, 0xC0, 0x4F, 0xD7, 0x05, 0xA2}};

namespace {

// Dispatch ids of the WebBrowser control.
constexpr DISPID kDispidNavigate = 104;
constexpr DISPID kDispidDocument = 203;

// The longest part of a page's address that a log entry keeps.
constexpr std::size_t kLoggedAddressCharacters = 260;

// A by-reference VARIANT_BOOL argument (Cancel) set to true; false when the
// argument is not one.
bool SetCancel(VARIANT* cancel) {
  if (cancel == nullptr) return false;
  if (V_VT(cancel) == (VT_BOOL | VT_BYREF) && V_BOOLREF(cancel) != nullptr) {
    *V_BOOLREF(cancel) = VARIANT_TRUE;
    return true;
  }
  // The value is changed inside the variant itself, so this reaches the event's sender only
  // because the pointer leads to the sender's own variant.
  if (V_VT(cancel) == VT_BOOL) {  // reached through a variant reference
    V_BOOL(cancel) = VARIANT_TRUE;
    return true;
  }
  return false;
}

// Null, non-string and null-BSTR arguments all give an empty string. The length comes from the
// BSTR's prefix, so embedded null characters are kept.
std::wstring TextArgument(VARIANT* argument) {
  if (argument == nullptr || V_VT(argument) != VT_BSTR || V_BSTR(argument) == nullptr) return {};
  return std::wstring(V_BSTR(argument), ::SysStringLen(V_BSTR(argument)));
}

}  // namespace

CWeb::~CWeb() = default;

BOOL CWeb::Create(const wchar_t*, const wchar_t* windowName, DWORD style, const RECT& rect,
                  CWnd* parent, UINT id) {
  return CreateControl(kWebBrowserClassId, windowName, style, rect, parent, id);
}

framework::ComPtr<IDispatch> CWeb::GetDocumentDispatch() {
  framework::ComPtr<IDispatch> document;
  framework::ControlSite* site = GetControlSite();
  if (site == nullptr) return document;
  VARIANT value;
  ::VariantInit(&value);
  // A page that is not there yet can leave another variant type or a null pointer here, so callers
  // test the result before using it.
  if (SUCCEEDED(site->GetProperty(kDispidDocument, &value)) && V_VT(&value) == VT_DISPATCH) {
    // VariantClear below drops the variant's reference, so the returned pointer depends on holding
    // one of its own.
    document = framework::ComPtr<IDispatch>(V_DISPATCH(&value));
  }
  ::VariantClear(&value);
  return document;
}

HRESULT CWeb::Navigate(const wchar_t* address) {
  framework::ControlSite* site = GetControlSite();
  if (site == nullptr) return E_UNEXPECTED;
  UniqueBstr url = MakeBstr(address);
  // A null BSTR counts as out of memory only when there was text to copy; a null or empty address
  // goes on to the control.
  if (url.Get() == nullptr && address != nullptr && *address != L'\0') return E_OUTOFMEMORY;

  // Arguments last first: headers, post data, target frame name, flags, then
  // the address. The four optional ones are null variant references.
  VARIANTARG arguments[5];
  for (VARIANTARG& argument : arguments) {
    ::VariantInit(&argument);
    V_VT(&argument) = VT_VARIANT | VT_BYREF;
    V_VARIANTREF(&argument) = nullptr;
  }
  // Dispatch arguments are stored in reverse, so the first parameter, the address, sits in the
  // last slot, 4. The BSTR still belongs to `url`, which outlives the call; clearing the variants
  // as well would free it twice.
  V_VT(&arguments[4]) = VT_BSTR;
  V_BSTR(&arguments[4]) = url.Get();
  DISPPARAMS params{arguments, nullptr, 5, 0};
  return site->Invoke(kDispidNavigate, DISPATCH_METHOD, &params, nullptr);
}

void CWeb::HideScrollBars() {
  framework::ComPtr<IDispatch> document = GetDocumentDispatch();
  if (document) HideBodyScrollBars(document.Get());
}

bool CWeb::PrepareNoticeHost() {
  framework::ControlSite* site = GetControlSite();
  if (site == nullptr || !site->HasControl()) return false;
  framework::DocumentHostOptions options;
  options.hostFlags = kNoticeHostFlags;
  options.contextMenu = false;
  // The host options stay set even if a later step fails and the result is false.
  site->SetDocumentHostOptions(options);
  framework::ComPtr<IWebBrowser2> browser;
  if (FAILED(site->QueryControl(&browser)) || !browser) return false;
  return SUCCEEDED(browser->put_Silent(VARIANT_TRUE));
}

bool CancelRefusedNavigation(DISPPARAMS* beforeNavigate2) {
  // BeforeNavigate2(pDisp, URL, Flags, TargetFrameName, PostData, Headers, Cancel)
  const std::wstring address = TextArgument(framework::EventArgument(beforeNavigate2, 1));
  // An address argument that is not a string is judged as an empty address.
  if (MayPageNavigateTo(address)) return false;
  SetCancel(framework::EventArgument(beforeNavigate2, 6));
  LogEntryFormat(kLogError, L"Web Navigate refused: %s", address.substr(0, kLoggedAddressCharacters).c_str());
  return true;
}

std::wstring CancelNewWindow(DISPPARAMS* newWindow) {
  // NewWindow2(ppDisp, Cancel); NewWindow3(ppDisp, Cancel, dwFlags, bstrUrlContext, bstrUrl)
  SetCancel(framework::EventArgument(newWindow, 1));
  // Only NewWindow3 carries an address, so callers must be ready for an empty result.
  return TextArgument(framework::EventArgument(newWindow, 4));
}

bool NavigateTo(CWeb& web, const wchar_t* address) {
  // Success means that the control accepted the request, not that the page has loaded.
  if (FAILED(web.Navigate(address))) return false;
  LogEntryFormat(kLogInformation, L"Web Navigate: %s", address);
  return true;
}

bool HideBodyScrollBars(IDispatch* document) {
  if (document == nullptr) return false;
  framework::ComPtr<IHTMLDocument2> htmlDocument;
  if (FAILED(document->QueryInterface(IID_IHTMLDocument2,
                                      reinterpret_cast<void**>(htmlDocument.ReleaseAndGetAddressOf()))) ||
      !htmlDocument) {
    return false;
  }
  framework::ComPtr<IHTMLElement> body;
  // The body is null until the document has been parsed that far, so this has an effect only once
  // the page is there.
  if (FAILED(htmlDocument->get_body(body.ReleaseAndGetAddressOf())) || !body) return false;
  framework::ComPtr<IHTMLBodyElement> bodyElement;
  // A frameset page returns its frameset as the body, which lacks this interface, and so gives
  // false.
  if (FAILED(body.As(&bodyElement)) || !bodyElement) return false;
  UniqueBstr no = MakeBstr(L"no");
  return SUCCEEDED(bodyElement->put_scroll(no.Get()));
}
