#include "framework/control_site_win.h"

#include <olectl.h>

#include <new>

#include "base/owners_win.h"
#include "base/window_class_win.h"
#include "framework/dialog_init_win.h"
#include "framework/exception_boundary_win.h"
#include "framework/fatal_exception_win.h"
#include "framework/wnd_win.h"

namespace framework {

namespace {

constexpr wchar_t kHostClassName[] = L"FrameworkControlHost";

void ReportFailure(const wchar_t* step, HRESULT result) {
  // wsprintfW is given no buffer size, so step must stay short: the fixed text, digits and
  // terminator take 50 of the 160 characters, leaving 110.
  wchar_t text[160];
  wsprintfW(text, L"framework: ActiveX control: %s failed (0x%08lX)\n", step,
            static_cast<unsigned long>(result));
  ::OutputDebugStringW(text);
}

// Logs a failed step and passes its result on.
HRESULT Checked(const wchar_t* step, HRESULT result) {
  if (FAILED(result)) ReportFailure(step, result);
  return result;
}

bool RegisterHostClass(HINSTANCE instance, WNDPROC procedure) {
  return RegisterWindowClass(instance, kHostClassName, procedure);
}

// The control's default source interface: what IProvideClassInfo2 names,
// else the [default, source] interface of its coclass's type information.
HRESULT FindDefaultEventInterface(IUnknown* control, IID* result) {
  ComPtr<IProvideClassInfo2> info2;
  if (SUCCEEDED(control->QueryInterface(IID_IProvideClassInfo2,
                                        reinterpret_cast<void**>(info2.ReleaseAndGetAddressOf())))) {
    if (SUCCEEDED(info2->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, result))) return S_OK;
  }
  ComPtr<IProvideClassInfo> info;
  HRESULT hr = control->QueryInterface(IID_IProvideClassInfo,
                                       reinterpret_cast<void**>(info.ReleaseAndGetAddressOf()));
  if (FAILED(hr)) return hr;
  ComPtr<ITypeInfo> coclass;
  hr = info->GetClassInfo(coclass.ReleaseAndGetAddressOf());
  if (FAILED(hr)) return hr;
  TYPEATTR* attributes = nullptr;
  hr = coclass->GetTypeAttr(&attributes);
  if (FAILED(hr)) return hr;
  const WORD implemented = attributes->cImplTypes;
  coclass->ReleaseTypeAttr(attributes);
  for (UINT i = 0; i < implemented; ++i) {
    INT flags = 0;
    if (FAILED(coclass->GetImplTypeFlags(i, &flags))) continue;
    // Both bits must be set: flags of 1 mark the default interface that the control implements
    // itself and are skipped, while 3 marks the default one it calls out on.
    if ((flags & (IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE)) !=
        (IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE)) {
      continue;
    }
    HREFTYPE reference = 0;
    ComPtr<ITypeInfo> source;
    if (FAILED(coclass->GetRefTypeOfImplType(i, &reference)) ||
        FAILED(coclass->GetRefTypeInfo(reference, source.ReleaseAndGetAddressOf()))) {
      continue;
    }
    TYPEATTR* sourceAttributes = nullptr;
    if (FAILED(source->GetTypeAttr(&sourceAttributes))) continue;
    *result = sourceAttributes->guid;
    source->ReleaseTypeAttr(sourceAttributes);
    return S_OK;
  }
  return E_NOINTERFACE;
}

}  // namespace

// Receives the control's dispatch events and hands them to the site while it
// is attached.
class ControlSite::EventSink final : public ComObject<IDispatch> {
 public:
  // The site pointer is not counted: the site owns the sink, and a counted pointer back would keep
  // both alive.
  EventSink(ControlSite* site, const IID& events) : m_site(site), m_events(events) {}

  void Detach() { m_site = nullptr; }

  STDMETHODIMP QueryInterface(REFIID iid, void** result) override {
    if (result == nullptr) return E_POINTER;
    // The control may ask for its event interface by its own id. The IDispatch pointer serves for
    // it because a dispinterface is called through IDispatch.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, m_events)) {
      *result = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    *result = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP GetTypeInfoCount(UINT* count) override {
    if (count == nullptr) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
    if (info != nullptr) *info = nullptr;
    return E_NOTIMPL;
  }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID dispid, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result,
                      EXCEPINFO*, UINT*) override {
    if (result != nullptr) ::VariantInit(result);
    // After Detach the control may still hold the sink and call it; such events are accepted and
    // dropped.
    if (m_site == nullptr) return S_OK;
    // Kept in a local because a handler that closes the site makes Detach clear m_site before the
    // Release below.
    ControlSite* site = m_site;
    site->AddRef();  // the handler may close the site
    framework::CallStoppingExceptions(L"an ActiveX event handler", [&] { site->DeliverEvent(dispid, params); });
    site->Release();
    return S_OK;
  }

 private:
  ~EventSink() override = default;

  ControlSite* m_site;
  IID m_events;
};

ComPtr<ControlSite> ControlSite::Create(HWND parent, const ControlCreation& creation,
                                        ControlEventTarget* eventTarget) {
  HINSTANCE instance = ::GetModuleHandleW(nullptr);
  if (parent == nullptr || !RegisterHostClass(instance, &ControlSite::HostProc)) return {};
  ComPtr<ControlSite> site;
  site.Attach(new (std::nothrow) ControlSite());
  if (!site) return {};
  site->m_id = creation.id;
  site->m_eventTarget = eventTarget;
  const RECT& rect = creation.rect;
  HWND host = ::CreateWindowExW(
      creation.exStyle, kHostClassName, creation.windowName,
      (creation.style | WS_CHILD | WS_CLIPCHILDREN) & ~static_cast<DWORD>(WS_POPUP), rect.left,
      rect.top, rect.right - rect.left, rect.bottom - rect.top, parent,
      reinterpret_cast<HMENU>(static_cast<UINT_PTR>(creation.id)), instance, site.Get());
  if (host == nullptr) return {};
  site->m_creationResult = site->CreateControl(creation);
  return site;
}

// Needs no Close: the host window's reference keeps the site alive until WM_NCDESTROY, and
// WM_DESTROY has closed the control by then.
ControlSite::~ControlSite() = default;

// Stops at the first step that must succeed. m_host must be set already, since the control asks
// for it during activation.
HRESULT ControlSite::CreateControl(const ControlCreation& creation) {
  HRESULT hr = Checked(L"CoCreateInstance",
                       ::CoCreateInstance(creation.classId, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                          reinterpret_cast<void**>(m_object.ReleaseAndGetAddressOf())));
  if (FAILED(hr)) return hr;

  DWORD misc = 0;
  if (FAILED(m_object->GetMiscStatus(DVASPECT_CONTENT, &misc))) misc = 0;
  const bool clientSiteFirst = (misc & OLEMISC_SETCLIENTSITEFIRST) != 0;
  IOleClientSite* clientSite = static_cast<IOleClientSite*>(this);
  // With this bit a control asks for its site before any state is loaded; the others get it once
  // their state is in place.
  if (clientSiteFirst) {
    hr = Checked(L"IOleObject::SetClientSite", m_object->SetClientSite(clientSite));
    if (FAILED(hr)) return hr;
  }

  ComPtr<IPersistStreamInit> persist;
  hr = m_object.As(&persist);
  if (SUCCEEDED(hr)) {
    if (creation.initMessage == kOccLoadFromStream && !creation.initData.empty()) {
      ComPtr<IStream> stream;
      hr = Checked(L"CreateStreamOnHGlobal",
                   ::CreateStreamOnHGlobal(nullptr, TRUE, stream.ReleaseAndGetAddressOf()));
      if (FAILED(hr)) return hr;
      ULONG written = 0;
      hr = Checked(L"IStream::Write",
                   stream->Write(creation.initData.data(), static_cast<ULONG>(creation.initData.size()),
                                 &written));
      if (FAILED(hr)) return hr;
      // Writing leaves the position at the end, where Load would find no bytes, so it goes back to
      // the start.
      LARGE_INTEGER start{};
      hr = Checked(L"IStream::Seek", stream->Seek(start, STREAM_SEEK_SET, nullptr));
      if (FAILED(hr)) return hr;
      hr = Checked(L"IPersistStreamInit::Load", persist->Load(stream.Get()));
      // A control that refuses its stored state starts fresh rather than
      // not at all.
      if (FAILED(hr)) hr = Checked(L"IPersistStreamInit::InitNew", persist->InitNew());
    } else {
      // A message of 0 or kOccInitNew asks for a fresh control; anything else here, even
      // kOccLoadFromStream without bytes, is logged before the same fresh start.
      if (creation.initMessage != 0 && creation.initMessage != kOccInitNew) {
        ReportFailure(L"this kind of persisted state (a fresh one is used)", E_NOTIMPL);
      }
      hr = Checked(L"IPersistStreamInit::InitNew", persist->InitNew());
    }
    if (FAILED(hr)) return hr;
  } else if (creation.initMessage == kOccLoadFromStream && !creation.initData.empty()) {
    ReportFailure(L"IPersistStreamInit for the persisted state", hr);
  }

  if (!clientSiteFirst) {
    hr = Checked(L"IOleObject::SetClientSite", m_object->SetClientSite(clientSite));
    if (FAILED(hr)) return hr;
  }
  // Optional for the control; its failure changes nothing here.
  m_object->SetHostNames(L"Framework", nullptr);

  // Events before activation, so that the first navigation's are not missed.
  ConnectEvents();

  RECT client{};
  ::GetClientRect(m_host, &client);
  // During this call the control normally calls back for CanInPlaceActivate, OnInPlaceActivate,
  // GetWindow and GetWindowContext, so the site must be ready to answer them.
  hr = Checked(L"IOleObject::DoVerb(INPLACEACTIVATE)",
               m_object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, clientSite, 0, m_host, &client));
  if (FAILED(hr)) return hr;
  hr = Checked(L"IOleInPlaceObject", m_object.As(&m_inPlaceObject));
  if (FAILED(hr)) return hr;
  // A WM_SIZE that came while the host window was being created found no control, so the size is
  // passed on now.
  ResizeControl();
  return S_OK;
}

// Finds the event interface, then its connection point, and registers a sink there. CreateControl
// ignores the result, so a control whose events cannot be connected still runs.
HRESULT ControlSite::ConnectEvents() {
  IID events{};
  HRESULT hr = FindDefaultEventInterface(m_object.Get(), &events);
  if (FAILED(hr)) return hr;  // a control without events
  ComPtr<IConnectionPointContainer> points;
  hr = Checked(L"IConnectionPointContainer", m_object.As(&points));
  if (FAILED(hr)) return hr;
  hr = Checked(L"FindConnectionPoint",
               points->FindConnectionPoint(events, m_eventPoint.ReleaseAndGetAddressOf()));
  if (FAILED(hr)) return hr;
  EventSink* sink = new (std::nothrow) EventSink(this, events);
  if (sink == nullptr) return E_OUTOFMEMORY;
  hr = Checked(L"IConnectionPoint::Advise", m_eventPoint->Advise(sink, &m_eventCookie));
  // Clearing the connection point keeps Close from ending a connection that never began; Detach
  // covers a control that kept the sink all the same.
  if (FAILED(hr)) {
    sink->Detach();
    sink->Release();
    m_eventPoint.Reset();
    return hr;
  }
  m_sink = sink;
  return S_OK;
}

void ControlSite::DeliverEvent(DISPID dispid, DISPPARAMS* params) {
  if (m_eventTarget != nullptr) m_eventTarget->OnEvent(m_id, dispid, params);
}

// Uses the host's client area as both position and clip: 200 by 100 gives (0, 0, 200, 100). Does
// nothing while m_inPlaceObject is not set.
void ControlSite::ResizeControl() {
  if (!m_inPlaceObject || m_host == nullptr) return;
  RECT client{};
  ::GetClientRect(m_host, &client);
  Checked(L"IOleInPlaceObject::SetObjectRects", m_inPlaceObject->SetObjectRects(&client, &client));
}

// Clears each member it has dealt with, so a second call finds nothing left to do. The event
// target goes first, because the control may raise events while it shuts down.
void ControlSite::Close() {
  m_eventTarget = nullptr;
  if (m_eventPoint && m_eventCookie != 0) {
    Checked(L"IConnectionPoint::Unadvise", m_eventPoint->Unadvise(m_eventCookie));
  }
  m_eventCookie = 0;
  m_eventPoint.Reset();
  if (m_sink != nullptr) {
    m_sink->Detach();
    m_sink->Release();
    m_sink = nullptr;
  }
  // InPlaceDeactivate makes the control call OnInPlaceDeactivate, which clears the flag; a control
  // that has already deactivated itself is not asked again.
  if (m_inPlaceObject && m_inPlaceActive) {
    Checked(L"IOleInPlaceObject::InPlaceDeactivate", m_inPlaceObject->InPlaceDeactivate());
  }
  m_activeObject.Reset();
  m_inPlaceObject.Reset();
  if (m_object) {
    Checked(L"IOleObject::Close", m_object->Close(OLECLOSE_NOSAVE));
    // The control holds a reference to its client site and the site holds the control; taking the
    // site away breaks this cycle.
    Checked(L"IOleObject::SetClientSite(null)", m_object->SetClientSite(nullptr));
    m_object.Reset();
  }
}

HWND ControlSite::GetControlWindow() const {
  if (!m_inPlaceObject) return nullptr;
  HWND window = nullptr;
  if (FAILED(m_inPlaceObject->GetWindow(&window))) return nullptr;
  return window;
}

HRESULT ControlSite::QueryControl(REFIID iid, void** result) const {
  if (result == nullptr) return E_POINTER;
  *result = nullptr;
  if (!m_object) return E_NOINTERFACE;
  return m_object->QueryInterface(iid, result);
}

HRESULT ControlSite::Invoke(DISPID dispid, WORD flags, DISPPARAMS* params, VARIANT* result) {
  ComPtr<IDispatch> dispatch;
  HRESULT hr = QueryControl(IID_IDispatch, reinterpret_cast<void**>(dispatch.ReleaseAndGetAddressOf()));
  if (FAILED(hr)) return hr;
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  EXCEPINFO exception{};
  UINT argumentError = 0;
  hr = dispatch->Invoke(dispid, IID_NULL, LOCALE_USER_DEFAULT, flags, params ? params : &none, result,
                        &exception, &argumentError);
  if (hr == DISP_E_EXCEPTION) {
    // The control's account of the exception is the caller's to free.
    const UniqueBstr source(exception.bstrSource);
    const UniqueBstr description(exception.bstrDescription);
    const UniqueBstr help_file(exception.bstrHelpFile);
  }
  return hr;
}

// The result is initialised without being cleared, so it must not hold a value that still needs
// freeing; the caller clears what it gets back.
HRESULT ControlSite::GetProperty(DISPID dispid, VARIANT* result) {
  if (result == nullptr) return E_POINTER;
  ::VariantInit(result);
  return Invoke(dispid, DISPATCH_PROPERTYGET, nullptr, result);
}

bool ControlSite::PreTranslateInput(MSG* msg) {
  if (!m_activeObject || msg == nullptr) return false;
  if (msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST) return false;
  HWND control = GetControlWindow();
  // The message must be for the control's window or one below it, so typing in another control of
  // the dialog is not taken.
  if (control == nullptr || (msg->hwnd != control && !::IsChild(control, msg->hwnd))) return false;
  // S_FALSE means that the control did not use the key, so only S_OK counts as taken.
  return m_activeObject->TranslateAccelerator(msg) == S_OK;
}

LRESULT CALLBACK ControlSite::HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    auto* site = static_cast<ControlSite*>(create->lpCreateParams);
    site->m_host = window;
    site->AddRef();  // the host window's reference, released at WM_NCDESTROY
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(site));
  }
  auto* site = reinterpret_cast<ControlSite*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (site != nullptr) {
    bool handled = false;
    // As the framework's window procedure: a structured exception reaches
    // the crash reporter from here.
    framework::CallHandingFatalExceptions([&] {
      framework::CallStoppingExceptions(L"the control host window", [&] {
        switch (message) {
          case WM_SIZE:
            site->ResizeControl();
            break;
          case WM_SETFOCUS:
            if (HWND control = site->GetControlWindow()) {
              ::SetFocus(control);
              handled = true;
            }
            break;
          case WM_DESTROY:
            site->Close();
            break;
          case WM_NCDESTROY:
            ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            site->m_host = nullptr;
            site->Release();
            break;
          default:
            break;
        }
      });
    });
    if (handled) return 0;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

// IUnknown

STDMETHODIMP ControlSite::QueryInterface(REFIID iid, void** result) {
  if (result == nullptr) return E_POINTER;
  *result = nullptr;
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IOleClientSite)) {
    *result = static_cast<IOleClientSite*>(this);
  } else if (IsEqualIID(iid, IID_IOleWindow) || IsEqualIID(iid, IID_IOleInPlaceSite)) {
    *result = static_cast<IOleInPlaceSite*>(this);
  } else if (IsEqualIID(iid, IID_IOleInPlaceUIWindow) || IsEqualIID(iid, IID_IOleInPlaceFrame)) {
    *result = static_cast<IOleInPlaceFrame*>(this);
  } else if (IsEqualIID(iid, IID_IOleControlSite)) {
    *result = static_cast<IOleControlSite*>(this);
  } else if (IsEqualIID(iid, IID_IDispatch)) {
    *result = static_cast<IDispatch*>(this);
  } else if (IsEqualIID(iid, IID_IDocHostUIHandler)) {
    *result = static_cast<IDocHostUIHandler*>(this);
  } else {
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

// IOleClientSite

STDMETHODIMP ControlSite::SaveObject() { return E_NOTIMPL; }

STDMETHODIMP ControlSite::GetMoniker(DWORD, DWORD, IMoniker** moniker) {
  if (moniker != nullptr) *moniker = nullptr;
  return E_NOTIMPL;
}

STDMETHODIMP ControlSite::GetContainer(IOleContainer** container) {
  if (container == nullptr) return E_POINTER;
  *container = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP ControlSite::ShowObject() { return S_OK; }
STDMETHODIMP ControlSite::OnShowWindow(BOOL) { return S_OK; }
STDMETHODIMP ControlSite::RequestNewObjectLayout() { return E_NOTIMPL; }

// IOleWindow

STDMETHODIMP ControlSite::GetWindow(HWND* window) {
  if (window == nullptr) return E_POINTER;
  *window = m_host;
  return m_host != nullptr ? S_OK : E_FAIL;
}

STDMETHODIMP ControlSite::ContextSensitiveHelp(BOOL) { return E_NOTIMPL; }

// IOleInPlaceSite

STDMETHODIMP ControlSite::CanInPlaceActivate() { return m_host != nullptr ? S_OK : S_FALSE; }

STDMETHODIMP ControlSite::OnInPlaceActivate() {
  m_inPlaceActive = true;
  return S_OK;
}

STDMETHODIMP ControlSite::OnUIActivate() { return S_OK; }

// The site acts as its own frame and hands out a counted pointer to it; the null document says
// that no separate document window exists.
STDMETHODIMP ControlSite::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                           LPRECT position, LPRECT clip, LPOLEINPLACEFRAMEINFO frameInfo) {
  if (frame == nullptr || document == nullptr || position == nullptr || clip == nullptr ||
      frameInfo == nullptr) {
    return E_POINTER;
  }
  *frame = static_cast<IOleInPlaceFrame*>(this);
  AddRef();
  *document = nullptr;
  ::GetClientRect(m_host, position);
  *clip = *position;
  frameInfo->cb = sizeof(OLEINPLACEFRAMEINFO);
  frameInfo->fMDIApp = FALSE;
  frameInfo->hwndFrame = m_host != nullptr ? ::GetAncestor(m_host, GA_ROOT) : nullptr;
  frameInfo->haccel = nullptr;
  frameInfo->cAccelEntries = 0;
  return S_OK;
}

STDMETHODIMP ControlSite::Scroll(SIZE) { return E_NOTIMPL; }
STDMETHODIMP ControlSite::OnUIDeactivate(BOOL) { return S_OK; }

// Also reached from within Close, through InPlaceDeactivate. Dropping the active object ends
// PreTranslateInput's offers until the control sets a new one.
STDMETHODIMP ControlSite::OnInPlaceDeactivate() {
  m_inPlaceActive = false;
  m_activeObject.Reset();
  return S_OK;
}

STDMETHODIMP ControlSite::DiscardUndoState() { return S_OK; }
STDMETHODIMP ControlSite::DeactivateAndUndo() { return S_OK; }

// Grants the rectangle the control asks for; the host window keeps its own size.
STDMETHODIMP ControlSite::OnPosRectChange(LPCRECT position) {
  if (position == nullptr) return E_POINTER;
  if (m_inPlaceObject) return m_inPlaceObject->SetObjectRects(position, position);
  return S_OK;
}

// IOleInPlaceUIWindow

STDMETHODIMP ControlSite::GetBorder(LPRECT) { return INPLACE_E_NOTOOLSPACE; }
STDMETHODIMP ControlSite::RequestBorderSpace(LPCBORDERWIDTHS) { return INPLACE_E_NOTOOLSPACE; }

// Null widths ask for no border space, which can be granted; an actual request is refused, as in
// RequestBorderSpace.
STDMETHODIMP ControlSite::SetBorderSpace(LPCBORDERWIDTHS widths) {
  return widths == nullptr ? S_OK : INPLACE_E_NOTOOLSPACE;
}

// The control passes null when it stops being active, and PreTranslateInput then takes no more
// keys for it.
STDMETHODIMP ControlSite::SetActiveObject(IOleInPlaceActiveObject* active, LPCOLESTR) {
  m_activeObject = ComPtr<IOleInPlaceActiveObject>(active);
  return S_OK;
}

// IOleInPlaceFrame

STDMETHODIMP ControlSite::InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) { return E_NOTIMPL; }
STDMETHODIMP ControlSite::SetMenu(HMENU, HOLEMENU, HWND) { return S_OK; }
STDMETHODIMP ControlSite::RemoveMenus(HMENU) { return S_OK; }
STDMETHODIMP ControlSite::SetStatusText(LPCOLESTR) { return S_OK; }
STDMETHODIMP ControlSite::EnableModeless(BOOL) { return S_OK; }
// S_FALSE says that the frame has no use for the key, so the control may handle it.
STDMETHODIMP ControlSite::TranslateAccelerator(LPMSG, WORD) { return S_FALSE; }

// IOleControlSite

STDMETHODIMP ControlSite::OnControlInfoChanged() { return S_OK; }
STDMETHODIMP ControlSite::LockInPlaceActive(BOOL) { return S_OK; }

STDMETHODIMP ControlSite::GetExtendedControl(IDispatch** extended) {
  if (extended != nullptr) *extended = nullptr;
  return E_NOTIMPL;
}

STDMETHODIMP ControlSite::TransformCoords(POINTL*, POINTF*, DWORD) { return E_NOTIMPL; }
STDMETHODIMP ControlSite::TranslateAccelerator(MSG*, DWORD) { return S_FALSE; }
STDMETHODIMP ControlSite::OnFocus(BOOL) { return S_OK; }
STDMETHODIMP ControlSite::ShowPropertyFrame() { return E_NOTIMPL; }

// IDispatch (ambient properties)

STDMETHODIMP ControlSite::GetTypeInfoCount(UINT* count) {
  if (count == nullptr) return E_POINTER;
  *count = 0;
  return S_OK;
}

STDMETHODIMP ControlSite::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info != nullptr) *info = nullptr;
  return E_NOTIMPL;
}

STDMETHODIMP ControlSite::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }

// Answers each ambient property the same way, without looking at its id, and leaves the result
// empty.
STDMETHODIMP ControlSite::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*,
                                 UINT*) {
  if (result != nullptr) ::VariantInit(result);
  return DISP_E_MEMBERNOTFOUND;
}

}  // namespace framework
