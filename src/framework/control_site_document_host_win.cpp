// The site as the host of an HTML document (IDocHostUIHandler). Without
// options each method answers as the document expects of a host that does
// not take part: the document's own defaults, menus and keys.
#include "framework/control_site_win.h"

namespace framework {

STDMETHODIMP ControlSite::ShowContextMenu(DWORD, POINT*, IUnknown*, IDispatch*) {
  // S_OK: the host handled it, and showed nothing.
  if (m_documentHost && !m_documentHost->contextMenu) return S_OK;
  return S_FALSE;
}

STDMETHODIMP ControlSite::GetHostInfo(DOCHOSTUIINFO* info) {
  if (info == nullptr) return E_POINTER;
  if (!m_documentHost) return E_NOTIMPL;
  if (info->cbSize < sizeof(DOCHOSTUIINFO)) return E_INVALIDARG;
  info->dwFlags = m_documentHost->hostFlags;
  info->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
  info->pchHostCss = nullptr;
  info->pchHostNS = nullptr;
  return S_OK;
}

// The site has no menus or tool bars of its own for the document to show.
STDMETHODIMP ControlSite::ShowUI(DWORD, IOleInPlaceActiveObject*, IOleCommandTarget*, IOleInPlaceFrame*,
                                 IOleInPlaceUIWindow*) {
  return S_FALSE;
}
STDMETHODIMP ControlSite::HideUI() { return S_OK; }
STDMETHODIMP ControlSite::UpdateUI() { return S_OK; }
STDMETHODIMP ControlSite::OnDocWindowActivate(BOOL) { return S_OK; }
STDMETHODIMP ControlSite::OnFrameWindowActivate(BOOL) { return S_OK; }
STDMETHODIMP ControlSite::ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) { return S_OK; }

// Every key is the document's.
STDMETHODIMP ControlSite::TranslateAccelerator(LPMSG, const GUID*, DWORD) { return S_FALSE; }

STDMETHODIMP ControlSite::GetOptionKeyPath(LPOLESTR* key, DWORD) {
  if (key != nullptr) *key = nullptr;
  return E_NOTIMPL;
}

STDMETHODIMP ControlSite::GetDropTarget(IDropTarget*, IDropTarget** replacement) {
  if (replacement != nullptr) *replacement = nullptr;
  return E_NOTIMPL;
}

// No window.external for the page's script.
STDMETHODIMP ControlSite::GetExternal(IDispatch** external) {
  if (external == nullptr) return E_POINTER;
  *external = nullptr;
  return E_NOTIMPL;
}

STDMETHODIMP ControlSite::TranslateUrl(DWORD, LPWSTR, LPWSTR* translated) {
  if (translated != nullptr) *translated = nullptr;
  return S_FALSE;
}

STDMETHODIMP ControlSite::FilterDataObject(IDataObject*, IDataObject** filtered) {
  if (filtered != nullptr) *filtered = nullptr;
  return S_FALSE;
}

}  // namespace framework
