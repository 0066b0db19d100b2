// The site of one hosted ActiveX control: a host window of its own (child of
// the container window, with the control's id), and one COM object that is
// the control's client site, in-place site and in-place frame. The control is
// created with CoCreateInstance, given its persisted state (IPersistStreamInit)
// or a fresh one, activated in place inside the host window, and its default
// dispatch events are received through IConnectionPointContainer and handed
// to the owner window's event sink map.
//
// The site is also the host a hosted HTML document asks for its look and
// menus (IDocHostUIHandler, which the WebBrowser control looks for on its
// client site). Until it is given DocumentHostOptions it answers as a host
// without that interface would, so the document keeps its own defaults.
//
// Every HRESULT is checked; a failed step leaves the host window empty (the
// id still names a window, so data exchange still binds it) and the site
// without a control. No exception leaves a COM method of the site.
#pragma once

#include <windows.h>
#include <mshtmhst.h>
#include <ocidl.h>
#include <oleidl.h>

#include <optional>
#include <vector>

#include "framework/com_object_win.h"
#include "framework/com_ptr_win.h"


namespace framework {

// The window that takes the events of the controls it hosts (a dialog, by
// its event sink maps): true when an entry handled the event.
class ControlEventTarget {
 public:
  virtual bool OnEvent(UINT controlId, DISPID dispid, DISPPARAMS* params) = 0;

 protected:
  ~ControlEventTarget() = default;
};

struct ControlCreation {
  CLSID classId{};
  UINT id = 0;
  DWORD style = WS_CHILD | WS_VISIBLE;
  DWORD exStyle = 0;
  RECT rect{};  // in the parent's client coordinates
  const wchar_t* windowName = nullptr;
  // The persisted state: kOccLoadFromStream with the stream's bytes, or 0
  // (kOccInitNew) for a fresh control.
  WORD initMessage = 0;
  std::vector<BYTE> initData;
};

// What a hosted HTML document gets from its site (IDocHostUIHandler).
struct DocumentHostOptions {
  DWORD hostFlags = 0;       // DOCHOSTUIINFO::dwFlags, DOCHOSTUIFLAG_...
  bool contextMenu = true;   // false: a right click shows no menu at all
};

class ControlSite final : public ComObject<IOleClientSite, IOleInPlaceSite, IOleInPlaceFrame, IOleControlSite,
                                           IDispatch, IDocHostUIHandler> {
 public:
  // A site with its host window created as a child of parent; null when the
  // host window cannot be created. The control itself may still have failed
  // (HasControl). Events go to eventTarget->OnEvent(id, ...).
  static ComPtr<ControlSite> Create(HWND parent, const ControlCreation& creation,
                                    ControlEventTarget* eventTarget);

  HWND GetHostWindow() const { return m_host; }
  UINT GetControlId() const { return m_id; }
  bool HasControl() const { return static_cast<bool>(m_object); }
  // The HRESULT of the step that failed, S_OK when the control runs.
  HRESULT CreationResult() const { return m_creationResult; }
  // The control's own window (null for a failed or windowless control).
  HWND GetControlWindow() const;

  // The control's interfaces.
  IUnknown* GetControlUnknown() const { return m_object.Get(); }
  HRESULT QueryControl(REFIID iid, void** result) const;
  template <typename Interface>
  HRESULT QueryControl(ComPtr<Interface>* result) const {
    if (result == nullptr) return E_POINTER;
    return QueryControl(__uuidof(Interface), reinterpret_cast<void**>(result->ReleaseAndGetAddressOf()));
  }
  // IDispatch::Invoke on the control; arguments in DISPPARAMS order (last
  // first), result may be null.
  HRESULT Invoke(DISPID dispid, WORD flags, DISPPARAMS* params, VARIANT* result);
  HRESULT GetProperty(DISPID dispid, VARIANT* result);

  // The document's host options. A document reads them when it is made, so
  // they are set before the control's first navigation.
  void SetDocumentHostOptions(const DocumentHostOptions& options) { m_documentHost = options; }
  const std::optional<DocumentHostOptions>& GetDocumentHostOptions() const { return m_documentHost; }

  // Gives keyboard input to the active control first (its accelerators,
  // Tab inside a page); true when it took the message.
  bool PreTranslateInput(MSG* msg);

  // Deactivates and closes the control and ends the event connection; the
  // host window stays. Called when the host window is destroyed.
  void Close();

  // IUnknown (AddRef and Release: ComObject)
  STDMETHODIMP QueryInterface(REFIID iid, void** result) override;
  // IOleClientSite
  STDMETHODIMP SaveObject() override;
  STDMETHODIMP GetMoniker(DWORD assign, DWORD whichMoniker, IMoniker** moniker) override;
  STDMETHODIMP GetContainer(IOleContainer** container) override;
  STDMETHODIMP ShowObject() override;
  STDMETHODIMP OnShowWindow(BOOL show) override;
  STDMETHODIMP RequestNewObjectLayout() override;
  // IOleWindow (of both IOleInPlaceSite and IOleInPlaceFrame)
  STDMETHODIMP GetWindow(HWND* window) override;
  STDMETHODIMP ContextSensitiveHelp(BOOL enterMode) override;
  // IOleInPlaceSite
  STDMETHODIMP CanInPlaceActivate() override;
  STDMETHODIMP OnInPlaceActivate() override;
  STDMETHODIMP OnUIActivate() override;
  STDMETHODIMP GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                LPRECT position, LPRECT clip, LPOLEINPLACEFRAMEINFO frameInfo) override;
  STDMETHODIMP Scroll(SIZE extent) override;
  STDMETHODIMP OnUIDeactivate(BOOL undoable) override;
  STDMETHODIMP OnInPlaceDeactivate() override;
  STDMETHODIMP DiscardUndoState() override;
  STDMETHODIMP DeactivateAndUndo() override;
  STDMETHODIMP OnPosRectChange(LPCRECT position) override;
  // IOleInPlaceUIWindow
  STDMETHODIMP GetBorder(LPRECT border) override;
  STDMETHODIMP RequestBorderSpace(LPCBORDERWIDTHS widths) override;
  STDMETHODIMP SetBorderSpace(LPCBORDERWIDTHS widths) override;
  STDMETHODIMP SetActiveObject(IOleInPlaceActiveObject* active, LPCOLESTR name) override;
  // IOleInPlaceFrame
  STDMETHODIMP InsertMenus(HMENU shared, LPOLEMENUGROUPWIDTHS widths) override;
  STDMETHODIMP SetMenu(HMENU shared, HOLEMENU oleMenu, HWND activeObject) override;
  STDMETHODIMP RemoveMenus(HMENU shared) override;
  STDMETHODIMP SetStatusText(LPCOLESTR text) override;
  // Also IDocHostUIHandler's: modeless dialogs are nothing of the site's.
  STDMETHODIMP EnableModeless(BOOL enable) override;
  STDMETHODIMP TranslateAccelerator(LPMSG msg, WORD id) override;
  // IOleControlSite
  STDMETHODIMP OnControlInfoChanged() override;
  STDMETHODIMP LockInPlaceActive(BOOL lock) override;
  STDMETHODIMP GetExtendedControl(IDispatch** extended) override;
  STDMETHODIMP TransformCoords(POINTL* himetric, POINTF* container, DWORD flags) override;
  STDMETHODIMP TranslateAccelerator(MSG* msg, DWORD modifiers) override;
  STDMETHODIMP OnFocus(BOOL gotFocus) override;
  STDMETHODIMP ShowPropertyFrame() override;
  // IDispatch: the ambient properties; none is offered, so each takes its
  // default.
  STDMETHODIMP GetTypeInfoCount(UINT* count) override;
  STDMETHODIMP GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
  STDMETHODIMP GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                             DISPID* dispids) override;
  STDMETHODIMP Invoke(DISPID dispid, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params,
                      VARIANT* result, EXCEPINFO* exception, UINT* argumentError) override;
  // IDocHostUIHandler (control_site_document_host_win.cpp)
  STDMETHODIMP ShowContextMenu(DWORD menu, POINT* point, IUnknown* target, IDispatch* object) override;
  STDMETHODIMP GetHostInfo(DOCHOSTUIINFO* info) override;
  STDMETHODIMP ShowUI(DWORD id, IOleInPlaceActiveObject* active, IOleCommandTarget* target,
                      IOleInPlaceFrame* frame, IOleInPlaceUIWindow* document) override;
  STDMETHODIMP HideUI() override;
  STDMETHODIMP UpdateUI() override;
  STDMETHODIMP OnDocWindowActivate(BOOL activate) override;
  STDMETHODIMP OnFrameWindowActivate(BOOL activate) override;
  STDMETHODIMP ResizeBorder(LPCRECT border, IOleInPlaceUIWindow* window, BOOL frameWindow) override;
  STDMETHODIMP TranslateAccelerator(LPMSG msg, const GUID* group, DWORD command) override;
  STDMETHODIMP GetOptionKeyPath(LPOLESTR* key, DWORD reserved) override;
  STDMETHODIMP GetDropTarget(IDropTarget* target, IDropTarget** replacement) override;
  STDMETHODIMP GetExternal(IDispatch** external) override;
  STDMETHODIMP TranslateUrl(DWORD translate, LPWSTR url, LPWSTR* translated) override;
  STDMETHODIMP FilterDataObject(IDataObject* data, IDataObject** filtered) override;

 private:
  class EventSink;
  friend class EventSink;

  ControlSite() = default;
  ~ControlSite() override;
  HRESULT CreateControl(const ControlCreation& creation);
  HRESULT ConnectEvents();
  void DeliverEvent(DISPID dispid, DISPPARAMS* params);
  void ResizeControl();
  static LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  HWND m_host = nullptr;
  UINT m_id = 0;
  ControlEventTarget* m_eventTarget = nullptr;
  HRESULT m_creationResult = E_PENDING;
  ComPtr<IOleObject> m_object;
  ComPtr<IOleInPlaceObject> m_inPlaceObject;
  ComPtr<IOleInPlaceActiveObject> m_activeObject;
  ComPtr<IConnectionPoint> m_eventPoint;
  DWORD m_eventCookie = 0;
  EventSink* m_sink = nullptr;  // owned through its COM reference
  bool m_inPlaceActive = false;
  std::optional<DocumentHostOptions> m_documentHost;
};

}  // namespace framework
