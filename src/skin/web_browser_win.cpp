/*
 * Hosts the WebBrowser control and drives it by dispatch id through its control site: a method
 * call loads an address, a property read reaches the document. Hiding the scroll bars goes from
 * that document to its HTML body by interface queries and stops at the first that fails. Without a
 * control site, navigation returns a failure code and the document is null.
 */
#include "skin/web_browser_win.h"

#include <mshtml.h>

#include "base/owners_win.h"
#include "diagnostics/launcher_log.h"
#include "framework/control_site_win.h"

const CLSID kWebBrowserClassId = {
    0x8856F961, 0x340A, 0x11D0, {0xA9, 0x6B, 0x00, 0xC0, 0x4F, 0xD7, 0x05, 0xA2}};

namespace {

// Dispatch ids of the WebBrowser control.
constexpr DISPID kDispidNavigate = 104;
constexpr DISPID kDispidDocument = 203;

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
  // A property value of another type, such as VT_EMPTY, leaves the result null.
  if (SUCCEEDED(site->GetProperty(kDispidDocument, &value)) && V_VT(&value) == VT_DISPATCH) {
    document = framework::ComPtr<IDispatch>(V_DISPATCH(&value));
  }
  ::VariantClear(&value);
  return document;
}

HRESULT CWeb::Navigate(const wchar_t* address) {
  framework::ControlSite* site = GetControlSite();
  if (site == nullptr) return E_UNEXPECTED;
  UniqueBstr url = MakeBstr(address);
  // A null string means lack of memory only for a non-empty address; for a null or empty one the
  // call goes on, since Automation treats a null BSTR as an empty string.
  if (url.Get() == nullptr && address != nullptr && *address != L'\0') return E_OUTOFMEMORY;

  // Arguments last first: headers, post data, target frame name, flags, then
  // the address. The four optional ones are null variant references.
  VARIANTARG arguments[5];
  for (VARIANTARG& argument : arguments) {
    ::VariantInit(&argument);
    V_VT(&argument) = VT_VARIANT | VT_BYREF;
    V_VARIANTREF(&argument) = nullptr;
  }
  // The loop prepared all five entries as optional ones; this turns the last into the address. The
  // array is not cleared afterwards, because the BSTR still belongs to url, which outlives the
  // call.
  V_VT(&arguments[4]) = VT_BSTR;
  V_BSTR(&arguments[4]) = url.Get();
  DISPPARAMS params{arguments, nullptr, 5, 0};
  return site->Invoke(kDispidNavigate, DISPATCH_METHOD, &params, nullptr);
}

void CWeb::HideScrollBars() {
  framework::ComPtr<IDispatch> document = GetDocumentDispatch();
  if (document) HideBodyScrollBars(document.Get());
}

bool NavigateTo(CWeb& web, const wchar_t* address) {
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
  if (FAILED(htmlDocument->get_body(body.ReleaseAndGetAddressOf())) || !body) return false;
  framework::ComPtr<IHTMLBodyElement> bodyElement;
  // On a frameset page the body is the frameset element, which is no body element, so the query
  // fails and nothing is changed.
  if (FAILED(body.As(&bodyElement)) || !bodyElement) return false;
  UniqueBstr no = MakeBstr(L"no");
  return SUCCEEDED(bodyElement->put_scroll(no.Get()));
}
