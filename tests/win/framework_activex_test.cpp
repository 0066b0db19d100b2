// The ActiveX control container: templates that declare controls by class id,
// their initialisation data, in-place activation in a host window, events
// through the event sink map. A control of the test's own, registered for
// this process only, records what its container does; the system's
// WebBrowser control shows the same path with a real control.
#include <gtest/gtest.h>

#include <exdisp.h>
#include <mshtmhst.h>
#include <ocidl.h>
#include <olectl.h>

#include <string>
#include <vector>

#include "base/owners_win.h"
#include "framework/com_object_win.h"
#include "framework/control_container_win.h"
#include "framework/dialog_init_win.h"
#include "framework/dialog_template_win.h"
#include "framework/framework_win.h"
#include "support/class_factory.h"
#include "support/message_pump.h"
#include "support/page_server.h"
#include "support/template_item.h"

namespace {

using win_test::PageServer;
using win_test::PumpUntil;

// {5B1E0C4A-7D2F-4E8B-9A61-3C0F5D2E8B17}
const CLSID kRecordingControlClass = {
    0x5b1e0c4a, 0x7d2f, 0x4e8b, {0x9a, 0x61, 0x3c, 0x0f, 0x5d, 0x2e, 0x8b, 0x17}};
// Must spell the same id as kRecordingControlClass: templates carry the text, while the class is
// registered under the binary form.
const wchar_t kRecordingControlClassText[] = L"{5B1E0C4A-7D2F-4E8B-9A61-3C0F5D2E8B17}";
// {5B1E0C4B-7D2F-4E8B-9A61-3C0F5D2E8B17}: its events.
const IID kRecordingEvents = {
    0x5b1e0c4b, 0x7d2f, 0x4e8b, {0x9a, 0x61, 0x3c, 0x0f, 0x5d, 0x2e, 0x8b, 0x17}};
const wchar_t kWebBrowserClassText[] = L"{8856F961-340A-11D0-A96B-00C04FD705A2}";

// The template, the DDX_Control calls, the initialisation records and the event sink maps all find
// a control by these ids.
constexpr int kFirstControlId = 1000;
constexpr int kSecondControlId = 1001;
constexpr int kButtonId = 1002;
constexpr DISPID kNavigateComplete2 = 252;
constexpr DISPID kBeforeNavigate2 = 250;
constexpr DISPID kProbeMethod = 104;

// What every recording control did, in order.
struct ControlLog {
  // Both controls write to the same list without saying which one is meant, so the tests tell them
  // apart by order alone.
  std::vector<std::string> calls;
  std::vector<std::vector<BYTE>> loaded;
  std::vector<HWND> activatedIn;
  std::vector<RECT> objectRects;
  IDispatch* sink = nullptr;  // the last event sink advised (not owned)
  // An input, like loadResult: a test sets it before the dialog is created, and after any reset of
  // the log, which would put it back to 0.
  DWORD miscStatus = 0;
  std::wstring probeArgument;
  HRESULT loadResult = S_OK;  // what Load answers
};
// Global because the class factory creates the controls and the tests get no pointer to them; this
// is how they see inside. SetUp resets it for each fixture test.
ControlLog g_log;

// One object behind all the interfaces a container asks for. State or InitNew, the client site,
// the event sink and DoVerb each leave an entry in g_log, and the order of those entries is what
// the tests compare. The control holds references to its site and its sink until they are
// replaced, withdrawn or the control is destroyed.
class RecordingControl final
    : public framework::ComObject<IOleObject, IPersistStreamInit, IOleInPlaceObject, IConnectionPointContainer,
                                  IProvideClassInfo2, IDispatch> {
 public:
  // IUnknown
  STDMETHODIMP QueryInterface(REFIID iid, void** result) override {
    if (result == nullptr) return E_POINTER;
    *result = nullptr;
    // Several bases derive from IUnknown, so the identity pointer has to come from the same one
    // each time; IOleObject is that base.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IOleObject)) {
      *result = static_cast<IOleObject*>(this);
    } else if (IsEqualIID(iid, IID_IPersistStreamInit)) {
      *result = static_cast<IPersistStreamInit*>(this);
    } else if (IsEqualIID(iid, IID_IOleInPlaceObject) || IsEqualIID(iid, IID_IOleWindow)) {
      *result = static_cast<IOleInPlaceObject*>(this);
    } else if (IsEqualIID(iid, IID_IConnectionPointContainer)) {
      *result = static_cast<IConnectionPointContainer*>(this);
    } else if (IsEqualIID(iid, IID_IProvideClassInfo2) || IsEqualIID(iid, IID_IProvideClassInfo)) {
      *result = static_cast<IProvideClassInfo2*>(this);
    } else if (IsEqualIID(iid, IID_IDispatch)) {
      *result = static_cast<IDispatch*>(this);
    } else {
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }

  // IOleObject
  STDMETHODIMP SetClientSite(IOleClientSite* site) override {
    // Null is logged under its own name, so that the withdrawal of the site at shutdown can be
    // told from the first call.
    g_log.calls.push_back(site ? "SetClientSite" : "SetClientSite(null)");
    if (m_site) m_site->Release();
    m_site = site;
    if (m_site) m_site->AddRef();
    return S_OK;
  }
  STDMETHODIMP GetClientSite(IOleClientSite** site) override {
    *site = m_site;
    // The caller gets a reference of its own; without a site it gets null and still S_OK.
    if (m_site) m_site->AddRef();
    return S_OK;
  }
  STDMETHODIMP SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
  STDMETHODIMP Close(DWORD) override {
    g_log.calls.push_back("Close");
    return S_OK;
  }
  STDMETHODIMP SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
  STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
  STDMETHODIMP InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
  STDMETHODIMP GetClipboardData(DWORD, IDataObject**) override { return E_NOTIMPL; }
  // Activates the way a real control does: asks the site for permission, announces itself, fetches
  // the window and the rectangle, then creates its own child window there. Success is judged by
  // whether that window exists.
  STDMETHODIMP DoVerb(LONG verb, LPMSG, IOleClientSite* site, LONG, HWND parent, LPCRECT) override {
    // Other verbs leave before the log entry, so "DoVerb" in the log stands for an in-place
    // activation with a site.
    if (verb != OLEIVERB_INPLACEACTIVATE || site == nullptr) return E_NOTIMPL;
    g_log.calls.push_back("DoVerb");
    IOleInPlaceSite* inPlace = nullptr;
    if (FAILED(site->QueryInterface(IID_IOleInPlaceSite, reinterpret_cast<void**>(&inPlace)))) return E_FAIL;
    HRESULT hr = inPlace->CanInPlaceActivate();
    if (hr == S_OK) hr = inPlace->OnInPlaceActivate();
    HWND siteWindow = nullptr;
    if (SUCCEEDED(hr)) hr = inPlace->GetWindow(&siteWindow);
    IOleInPlaceFrame* frame = nullptr;
    IOleInPlaceUIWindow* document = nullptr;
    RECT position{}, clip{};
    OLEINPLACEFRAMEINFO frameInfo{};
    frameInfo.cb = sizeof(frameInfo);
    if (SUCCEEDED(hr)) hr = inPlace->GetWindowContext(&frame, &document, &position, &clip, &frameInfo);
    // The window is made only if the site and the DoVerb caller name the same parent; a container
    // that contradicts itself gets E_FAIL.
    if (SUCCEEDED(hr) && siteWindow == parent) {
      // The rectangle holds edges while CreateWindowExW wants a size, hence the subtractions.
      m_window = ::CreateWindowExW(0, L"STATIC", L"control", WS_CHILD | WS_VISIBLE, position.left,
                                   position.top, position.right - position.left,
                                   position.bottom - position.top, siteWindow, nullptr, nullptr, nullptr);
      g_log.activatedIn.push_back(siteWindow);
      if (frame != nullptr) frame->SetActiveObject(nullptr, nullptr);
    }
    // GetWindowContext hands over references to both, and either may be null, also when an earlier
    // step failed and the call was never made.
    if (frame) frame->Release();
    if (document) document->Release();
    inPlace->Release();
    return m_window != nullptr ? S_OK : E_FAIL;
  }
  STDMETHODIMP EnumVerbs(IEnumOLEVERB**) override { return E_NOTIMPL; }
  STDMETHODIMP Update() override { return S_OK; }
  STDMETHODIMP IsUpToDate() override { return S_OK; }
  STDMETHODIMP GetUserClassID(CLSID* classId) override {
    *classId = kRecordingControlClass;
    return S_OK;
  }
  STDMETHODIMP GetUserType(DWORD, LPOLESTR*) override { return E_NOTIMPL; }
  STDMETHODIMP SetExtent(DWORD, SIZEL*) override { return S_OK; }
  STDMETHODIMP GetExtent(DWORD, SIZEL*) override { return E_NOTIMPL; }
  STDMETHODIMP Advise(IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
  STDMETHODIMP Unadvise(DWORD) override { return E_NOTIMPL; }
  STDMETHODIMP EnumAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
  // Tells the container whether the site goes before or after the state. The answer comes from the
  // log, so a test can choose either order.
  STDMETHODIMP GetMiscStatus(DWORD, DWORD* status) override {
    *status = g_log.miscStatus;
    return S_OK;
  }
  STDMETHODIMP SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

  // IPersistStreamInit
  STDMETHODIMP GetClassID(CLSID* classId) override {
    *classId = kRecordingControlClass;
    return S_OK;
  }
  STDMETHODIMP IsDirty() override { return S_FALSE; }
  // Reads pieces of up to 64 bytes until a read fails or brings nothing, so state of any length is
  // kept whole: 11 bytes take one read and a second, empty one.
  STDMETHODIMP Load(LPSTREAM stream) override {
    std::vector<BYTE> bytes;
    BYTE buffer[64];
    ULONG read = 0;
    while (SUCCEEDED(stream->Read(buffer, sizeof(buffer), &read)) && read > 0) {
      bytes.insert(bytes.end(), buffer, buffer + read);
    }
    g_log.calls.push_back("Load");
    g_log.loaded.push_back(bytes);
    // Answered after recording, so a refused Load still shows in the log and its bytes can be
    // checked.
    return g_log.loadResult;
  }
  STDMETHODIMP Save(LPSTREAM, BOOL) override { return E_NOTIMPL; }
  STDMETHODIMP GetSizeMax(ULARGE_INTEGER*) override { return E_NOTIMPL; }
  STDMETHODIMP InitNew() override {
    g_log.calls.push_back("InitNew");
    return S_OK;
  }

  // IOleInPlaceObject
  STDMETHODIMP GetWindow(HWND* window) override {
    *window = m_window;
    // There is no window before DoVerb has succeeded, and the failure code says so.
    return m_window ? S_OK : E_FAIL;
  }
  STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
  STDMETHODIMP InPlaceDeactivate() override {
    g_log.calls.push_back("InPlaceDeactivate");
    return S_OK;
  }
  STDMETHODIMP UIDeactivate() override { return S_OK; }
  // Recorded even without a window. The rectangle is relative to the host window, the parent of
  // m_window, so it can go to MoveWindow as it is.
  STDMETHODIMP SetObjectRects(LPCRECT position, LPCRECT) override {
    g_log.objectRects.push_back(*position);
    if (m_window) {
      ::MoveWindow(m_window, position->left, position->top, position->right - position->left,
                   position->bottom - position->top, TRUE);
    }
    return S_OK;
  }
  STDMETHODIMP ReactivateAndUndo() override { return E_NOTIMPL; }

  // IConnectionPointContainer
  STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints**) override { return E_NOTIMPL; }
  // Each call makes a new point, but the sink is stored in the control. A connection made through
  // one point can therefore be ended through another.
  STDMETHODIMP FindConnectionPoint(REFIID iid, IConnectionPoint** point) override {
    if (!IsEqualIID(iid, kRecordingEvents)) return CONNECT_E_NOCONNECTION;
    *point = new EventPoint(this);
    return S_OK;
  }

  // IProvideClassInfo2
  STDMETHODIMP GetClassInfo(ITypeInfo** info) override {
    *info = nullptr;
    // Offers no type information, so the event interface has to be learnt from GetGUID below.
    return E_NOTIMPL;
  }
  STDMETHODIMP GetGUID(DWORD kind, GUID* guid) override {
    if (kind != GUIDKIND_DEFAULT_SOURCE_DISP_IID) return E_INVALIDARG;
    *guid = kRecordingEvents;
    return S_OK;
  }

  // IDispatch: one method, kProbeMethod(BSTR), that records its argument.
  STDMETHODIMP GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID dispid, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                      UINT*) override {
    // The member is checked before the arguments, so an unknown id gets this answer even with null
    // params.
    if (dispid != kProbeMethod) return DISP_E_MEMBERNOTFOUND;
    // A single argument of another type is refused with the same code as a wrong number of
    // arguments.
    if (params == nullptr || params->cArgs != 1 || V_VT(&params->rgvarg[0]) != VT_BSTR) {
      return DISP_E_BADPARAMCOUNT;
    }
    // The assignment copies the text, so the caller may free its BSTR afterwards.
    g_log.probeArgument = V_BSTR(&params->rgvarg[0]);
    return S_OK;
  }

 private:
  // The control's one connection point, for its events.
  class EventPoint final : public framework::ComObject<IConnectionPoint> {
   public:
    // The point keeps its control alive, because Advise and Unadvise work on the control's m_sink.
    // The destructor gives the reference back.
    explicit EventPoint(RecordingControl* control) : m_control(control) { m_control->AddRef(); }
    STDMETHODIMP QueryInterface(REFIID iid, void** result) override {
      if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IConnectionPoint)) {
        *result = static_cast<IConnectionPoint*>(this);
        AddRef();
        return S_OK;
      }
      *result = nullptr;
      return E_NOINTERFACE;
    }
    STDMETHODIMP GetConnectionInterface(IID* iid) override {
      *iid = kRecordingEvents;
      return S_OK;
    }
    STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer** container) override {
      *container = m_control;
      m_control->AddRef();
      return S_OK;
    }
    STDMETHODIMP Advise(IUnknown* sink, DWORD* cookie) override {
      IDispatch* dispatch = nullptr;
      // The sink must answer to the event interface's own id, not just IDispatch. The reference
      // this call returns is the one m_sink keeps.
      if (FAILED(sink->QueryInterface(kRecordingEvents, reinterpret_cast<void**>(&dispatch)))) {
        return CONNECT_E_CANNOTCONNECT;
      }
      g_log.calls.push_back("Advise");
      if (m_control->m_sink) m_control->m_sink->Release();
      m_control->m_sink = dispatch;
      g_log.sink = dispatch;
      *cookie = 7;
      return S_OK;
    }
    // There is at most one connection, so the fixed cookie 7 is enough to name it. Without a sink,
    // a second Unadvise fails and is not logged.
    STDMETHODIMP Unadvise(DWORD cookie) override {
      if (cookie != 7 || !m_control->m_sink) return CONNECT_E_NOCONNECTION;
      g_log.calls.push_back("Unadvise");
      m_control->m_sink->Release();
      m_control->m_sink = nullptr;
      // The log's pointer is not counted, so it is cleared along with the reference that kept the
      // sink valid.
      g_log.sink = nullptr;
      return S_OK;
    }
    STDMETHODIMP EnumConnections(IEnumConnections**) override { return E_NOTIMPL; }

   private:
    ~EventPoint() override { m_control->Release(); }

    RecordingControl* m_control;
  };

  // Releases only what the container did not withdraw: after Unadvise and SetClientSite(null) both
  // pointers are already null.
  ~RecordingControl() override {
    if (m_site) m_site->Release();
    if (m_sink) m_sink->Release();
  }

  IOleClientSite* m_site = nullptr;
  IDispatch* m_sink = nullptr;
  HWND m_window = nullptr;
};

// Static, so it outlives every registration that SetUp makes with it.
win_test::TestClassFactory<RecordingControl> g_factory;

// OLE, the container and the recording control's class, for one test.
class FrameworkActiveX : public ::testing::Test {
 protected:
  // The container is enabled before the class is registered, because CoRegisterClassObject needs
  // COM initialised and nothing else in the fixture does that. REGCLS_MULTIPLEUSE lets the one
  // registration serve both controls of a template.
  void SetUp() override {
    g_log = ControlLog();
    ASSERT_TRUE(AfxEnableControlContainer());
    ASSERT_EQ(S_OK, ::CoRegisterClassObject(kRecordingControlClass, &g_factory, CLSCTX_INPROC_SERVER,
                                            REGCLS_MULTIPLEUSE, &m_registration));
  }
  // Undoes SetUp in reverse, so the class is revoked while COM is still there.
  void TearDown() override {
    ::CoRevokeClassObject(m_registration);
    AfxShutdownControlContainer();
  }

 private:
  DWORD m_registration = 0;
};

// The class id goes into the template as the item's class name, in text form. Left edge 10 and
// width 150 are fixed in dialog units; the tests that check the place rely on them.
DialogItemTemplate ControlItem(const wchar_t* classText, DWORD id, short y, short height) {
  return win_test::TemplateItem(NameOrOrdinal::Name(framework::TemplateText(classText)), id, WS_TABSTOP,
                                {10, y, 150, height});
}

// A button, then two controls of this class (ids 1000 and 1001).
std::vector<DWORD> ControlTemplate(const wchar_t* classText) {
  DialogTemplate dialogTemplate;
  // DS_SETFONT goes with the font set on the next line; the font also decides how large a dialog
  // unit is.
  dialogTemplate.style = WS_POPUP | WS_BORDER | WS_VISIBLE | DS_SETFONT;
  dialogTemplate.font = framework::ShellDialogFont();
  dialogTemplate.cx = 200;
  dialogTemplate.cy = 160;
  // The button comes first so that a test can check that the first control's host follows it in
  // the tab order.
  dialogTemplate.items.push_back(win_test::TemplateItem(NameOrOrdinal::Ordinal(kButtonClassOrdinal), kButtonId,
                                                        WS_TABSTOP, {0, 0, 40, 12}, L"Button"));
  dialogTemplate.items.push_back(ControlItem(classText, kFirstControlId, 20, 60));
  dialogTemplate.items.push_back(ControlItem(classText, kSecondControlId, 90, 40));
  return framework::WriteAlignedTemplate(dialogTemplate);
}

// Templates are kept as DWORDs for their alignment, but CreateIndirect is given a length in bytes:
// 10 words count as 40.
size_t SizeInBytes(const std::vector<DWORD>& words) { return words.size() * sizeof(DWORD); }

// Takes ints so that a list can be written with plain literals; each is cut to its low 8 bits, and
// 0xFF stays 255.
std::vector<BYTE> Bytes(std::initializer_list<int> values) {
  std::vector<BYTE> bytes;
  for (int value : values) bytes.push_back(static_cast<BYTE>(value));
  return bytes;
}

// Binds both controls, counts NavigateComplete2-like events per control.
class HostDialog : public CDialog {
 public:
  CControlWnd m_first;
  CControlWnd m_second;
  // One address per event; "?" stands for an argument that was missing or not a string, so a bad
  // conversion shows up as a wrong value.
  std::vector<std::wstring> m_firstEvents;
  int m_secondEvents = 0;
  // Borrowed from the event's arguments without a reference; good for comparing pointers, not for
  // calling.
  IDispatch* m_eventDispatch = nullptr;

 protected:
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Control(dx, kFirstControlId, m_first);
    DDX_Control(dx, kSecondControlId, m_second);
  }
  void OnFirstNavigated(IDispatch* frame, VARIANT* address) {
    m_eventDispatch = frame;
    m_firstEvents.push_back(address != nullptr && V_VT(address) == VT_BSTR ? V_BSTR(address) : L"?");
  }
  // Takes no arguments although the event carries two: an entry may ignore what the event brings.
  void OnSecondNavigated() { ++m_secondEvents; }

  DECLARE_EVENTSINK_MAP()
};

// An entry is found by control id and event id together. Both entries have the same event, so only
// the control id decides which handler runs.
BEGIN_EVENTSINK_MAP(HostDialog, CDialog)
  ON_EVENT(HostDialog, kFirstControlId, kNavigateComplete2, &HostDialog::OnFirstNavigated)
  ON_EVENT(HostDialog, kSecondControlId, kNavigateComplete2, &HostDialog::OnSecondNavigated)
END_EVENTSINK_MAP()

TEST_F(FrameworkActiveX, ControlsAreCreatedInPlaceOfTheirTemplateItems) {
  const std::vector<DWORD> dialogTemplate = ControlTemplate(kRecordingControlClassText);
  HostDialog dialog;
  ASSERT_TRUE(dialog.CreateIndirect(framework::AsDialogTemplate(dialogTemplate), nullptr,
                                    SizeInBytes(dialogTemplate)));

  HWND host = dialog.GetDlgItemHandle(kFirstControlId);
  ASSERT_NE(nullptr, host);
  EXPECT_EQ(host, dialog.m_first.GetSafeHwnd()) << "DDX_Control bound the host window";
  ASSERT_NE(nullptr, dialog.m_first.GetControlSite());
  EXPECT_TRUE(dialog.m_first.GetControlSite()->HasControl());
  // One activation per control, in template order, which makes entry 0 the first control's.
  ASSERT_EQ(2u, g_log.activatedIn.size());
  EXPECT_EQ(host, g_log.activatedIn[0]) << "activated inside its host window";

  // The item's place (10, 20) and size 150 x 60 in dialog units, each
  // converted on its own as the dialog manager does.
  RECT place = {10, 20, 150, 60};
  ::MapDialogRect(dialog.GetSafeHwnd(), &place);
  CRect actual;
  ::GetWindowRect(host, &actual);
  // The mapped rectangle is in the dialog's client coordinates, so the screen rectangle is brought
  // there before the two are compared.
  dialog.ScreenToClient(&actual);
  EXPECT_EQ(place.left, actual.left);
  EXPECT_EQ(place.top, actual.top);
  // place.right started as the width 150, not as the edge 160, so it is compared with a width.
  // Mapping edges and subtracting could round to a different pixel.
  EXPECT_EQ(place.right, actual.Width());
  EXPECT_EQ(place.bottom, actual.Height());

  HWND button = dialog.GetDlgItemHandle(kButtonId);
  // Dialogs tab through their children in window order, so the host has to stand right after the
  // button and before the second host.
  EXPECT_EQ(host, ::GetWindow(button, GW_HWNDNEXT)) << "keeps its place in the tab order";
  EXPECT_EQ(dialog.GetDlgItemHandle(kSecondControlId), ::GetWindow(host, GW_HWNDNEXT));
  const LONG_PTR style = ::GetWindowLongPtrW(host, GWL_STYLE);
  EXPECT_EQ(WS_TABSTOP | WS_VISIBLE, style & (WS_TABSTOP | WS_VISIBLE));

  // Moving the host resizes the control.
  const size_t resizes = g_log.objectRects.size();
  ::MoveWindow(host, 5, 5, 120, 30, TRUE);
  // Exactly one call for one move. The host went to (5, 5), but the control's rectangle starts at
  // (0, 0) because it is relative to the host.
  ASSERT_EQ(resizes + 1, g_log.objectRects.size());
  EXPECT_EQ(CRect(0, 0, 120, 30), CRect(g_log.objectRects.back()));
}

TEST_F(FrameworkActiveX, InitialisationDataReachesTheControlUnchanged) {
  struct Case {
    DWORD miscStatus;
    std::vector<DialogInitRecord> init;
    std::vector<std::string> expectedCalls;  // up to the first DoVerb
  };
  // Zero bytes at the start and in the middle, and a 0xFF at the end, would expose a copy that
  // treats the data as text or stops early.
  const std::vector<BYTE> state = Bytes({0x00, 0x00, 0x4C, 0x00, 0x50, 0x47, 0x00, 0x00, 0x05, 0x10, 0xFF});
  // Records are matched by control id, not by position: the second case lists the second control
  // first, yet the expected calls follow the template. A control without a record is expected to
  // get InitNew, the same as one with a kOccInitNew record.
  const Case cases[] = {
      // Persisted state for the first control only; the second starts fresh.
      {0,
       {{kFirstControlId, framework::kOccLoadFromStream, state}},
       {"Load", "SetClientSite", "Advise", "DoVerb", "InitNew", "SetClientSite", "Advise", "DoVerb"}},
      // OLEMISC_SETCLIENTSITEFIRST: the site before the state.
      {OLEMISC_SETCLIENTSITEFIRST,
       {{kSecondControlId, framework::kOccLoadFromStream, state},
        {kFirstControlId, framework::kOccInitNew, {}}},
       {"SetClientSite", "InitNew", "Advise", "DoVerb", "SetClientSite", "Load", "Advise", "DoVerb"}},
  };
  for (const Case& c : cases) {
    // The reset comes before miscStatus is set, since it would clear it, and it removes the calls
    // of the previous round.
    g_log = ControlLog();
    g_log.miscStatus = c.miscStatus;
    const std::vector<DWORD> dialogTemplate = ControlTemplate(kRecordingControlClassText);
    HostDialog dialog;
    // Must precede CreateIndirect, because the controls are created and loaded during that call.
    dialog.SetDialogInit(c.init);
    ASSERT_TRUE(dialog.CreateIndirect(framework::AsDialogTemplate(dialogTemplate), nullptr,
                                      SizeInBytes(dialogTemplate)));

    EXPECT_EQ(c.expectedCalls, g_log.calls);
    // One of the two controls has state in either case, so a second entry would mean that data
    // went to the wrong control as well.
    ASSERT_EQ(1u, g_log.loaded.size());
    EXPECT_EQ(state, g_log.loaded[0]);
  }
}

TEST_F(FrameworkActiveX, AControlThatRefusesItsStateStartsFresh) {
  g_log = ControlLog();
  // Applies to every Load, but only the first control has a record, so only that one is refused.
  g_log.loadResult = E_FAIL;
  const std::vector<DWORD> dialogTemplate = ControlTemplate(kRecordingControlClassText);
  HostDialog dialog;
  dialog.SetDialogInit({{kFirstControlId, framework::kOccLoadFromStream, Bytes({1, 2})}});
  ASSERT_TRUE(dialog.CreateIndirect(framework::AsDialogTemplate(dialogTemplate), nullptr,
                                    SizeInBytes(dialogTemplate)));
  // Guards the iterator arithmetic below. The first control takes five calls because InitNew
  // follows the failed Load; what comes after belongs to the second control.
  ASSERT_GE(g_log.calls.size(), 5u);
  const std::vector<std::string> firstControl(g_log.calls.begin(), g_log.calls.begin() + 5);
  EXPECT_EQ(firstControl, (std::vector<std::string>{"Load", "InitNew", "SetClientSite", "Advise", "DoVerb"}));
  ASSERT_NE(nullptr, dialog.m_first.GetControlSite());
  EXPECT_TRUE(dialog.m_first.GetControlSite()->HasControl());
  // The refusal is not kept as the creation's result, since the control did start in the end.
  EXPECT_EQ(S_OK, dialog.m_first.GetControlSite()->CreationResult());
}

TEST_F(FrameworkActiveX, EventsReachTheEventSinkMapByControlId) {
  const std::vector<DWORD> dialogTemplate = ControlTemplate(kRecordingControlClassText);
  HostDialog dialog;
  ASSERT_TRUE(dialog.CreateIndirect(framework::AsDialogTemplate(dialogTemplate), nullptr,
                                    SizeInBytes(dialogTemplate)));
  // Advise overwrites this pointer, and the second control is advised last.
  ASSERT_NE(nullptr, g_log.sink) << "the second control's sink";

  // NavigateComplete2(IDispatch* frame, VARIANT* address), arguments last first.
  VARIANT address;
  ::VariantInit(&address);
  V_VT(&address) = VT_BSTR;
  V_BSTR(&address) = ::SysAllocString(L"http://127.0.0.1/page");
  // IDispatch passes arguments in reverse, so element 0 is the address, the event's last
  // parameter, and element 1 the frame. The sink stands in as the frame object because it is an
  // IDispatch at hand. It is lent without a reference, so only the address is cleared afterwards.
  VARIANT arguments[2];
  V_VT(&arguments[0]) = VT_VARIANT | VT_BYREF;
  V_VARIANTREF(&arguments[0]) = &address;
  V_VT(&arguments[1]) = VT_DISPATCH;
  V_DISPATCH(&arguments[1]) = g_log.sink;
  DISPPARAMS params{arguments, nullptr, 2, 0};
  EXPECT_EQ(S_OK, g_log.sink->Invoke(kNavigateComplete2, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr,
                                     nullptr, nullptr));
  EXPECT_EQ(S_OK, g_log.sink->Invoke(99, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr,
                                     nullptr))
      << "an event without entry is accepted";
  ::VariantClear(&address);

  // Two events were fired and one counted: id 99 has no entry and reaches no handler, though its
  // Invoke returned S_OK.
  EXPECT_EQ(1, dialog.m_secondEvents) << "the last advised sink is the second control's";
  EXPECT_TRUE(dialog.m_firstEvents.empty());
}

TEST_F(FrameworkActiveX, TypedHandlerGetsTheArgumentsInDeclaredOrder) {
  const std::vector<DWORD> dialogTemplate = ControlTemplate(kRecordingControlClassText);
  HostDialog dialog;
  ASSERT_TRUE(dialog.CreateIndirect(framework::AsDialogTemplate(dialogTemplate), nullptr,
                                    SizeInBytes(dialogTemplate)));
  VARIANT address;
  V_VT(&address) = VT_BSTR;
  V_BSTR(&address) = ::SysAllocString(L"about:blank");
  VARIANT arguments[2];
  V_VT(&arguments[0]) = VT_VARIANT | VT_BYREF;
  V_VARIANTREF(&arguments[0]) = &address;
  V_VT(&arguments[1]) = VT_DISPATCH;
  V_DISPATCH(&arguments[1]) = g_log.sink;
  DISPPARAMS params{arguments, nullptr, 2, 0};

  // Goes straight to the dialog with the control id, so the first control's handler runs although
  // the log only keeps the second control's sink.
  EXPECT_TRUE(dialog.OnEvent(kFirstControlId, kNavigateComplete2, &params));
  // Here a missing entry is reported as FALSE, whereas the sink's Invoke answers S_OK for one.
  EXPECT_FALSE(dialog.OnEvent(kFirstControlId, kBeforeNavigate2, &params));
  ::VariantClear(&address);

  ASSERT_EQ(1u, dialog.m_firstEvents.size());
  EXPECT_EQ(L"about:blank", dialog.m_firstEvents[0]);
  // The pointer was passed as element 1 and arrives as the first parameter, which shows the
  // reversal was undone.
  EXPECT_EQ(g_log.sink, dialog.m_eventDispatch);
}

TEST_F(FrameworkActiveX, TheBoundObjectReachesTheControlsDispatch) {
  const std::vector<DWORD> dialogTemplate = ControlTemplate(kRecordingControlClassText);
  HostDialog dialog;
  ASSERT_TRUE(dialog.CreateIndirect(framework::AsDialogTemplate(dialogTemplate), nullptr,
                                    SizeInBytes(dialogTemplate)));
  framework::ControlSite* site = dialog.m_first.GetControlSite();
  ASSERT_NE(nullptr, site);

  VARIANT argument;
  V_VT(&argument) = VT_BSTR;
  V_BSTR(&argument) = ::SysAllocString(L"probe text");
  DISPPARAMS params{&argument, nullptr, 1, 0};
  EXPECT_EQ(S_OK, site->Invoke(kProbeMethod, DISPATCH_METHOD, &params, nullptr));
  // Null params are fine here: the control rejects the id before it looks at them.
  EXPECT_EQ(DISP_E_MEMBERNOTFOUND, site->Invoke(kProbeMethod + 1, DISPATCH_METHOD, nullptr, nullptr));
  ::VariantClear(&argument);
  // Read after the argument was cleared; the log has its own copy.
  EXPECT_EQ(L"probe text", g_log.probeArgument);
}

// IDocHostUIHandler on the site: a document's own defaults until the owner
// gives options, then the flags and the context menu they say.
TEST_F(FrameworkActiveX, TheSiteHostsADocumentAsItsOptionsSay) {
  const std::vector<DWORD> dialogTemplate = ControlTemplate(kRecordingControlClassText);
  HostDialog dialog;
  ASSERT_TRUE(dialog.CreateIndirect(framework::AsDialogTemplate(dialogTemplate), nullptr,
                                    SizeInBytes(dialogTemplate)));
  framework::ControlSite* site = dialog.m_first.GetControlSite();
  ASSERT_NE(nullptr, site);
  framework::ComPtr<IDocHostUIHandler> handler;
  ASSERT_EQ(S_OK, site->QueryInterface(IID_IDocHostUIHandler, reinterpret_cast<void**>(handler.ReleaseAndGetAddressOf())));
  framework::ComPtr<IUnknown> identity;
  ASSERT_EQ(S_OK, handler.As(&identity));
  // The site has more than one IUnknown base, so the cast goes through IOleClientSite to name the
  // one its QueryInterface must return.
  EXPECT_EQ(static_cast<IUnknown*>(static_cast<IOleClientSite*>(site)), identity.Get()) << "one COM object";

  DOCHOSTUIINFO info{};
  info.cbSize = sizeof(info);
  POINT point{1, 1};
  EXPECT_FALSE(site->GetDocumentHostOptions().has_value());
  EXPECT_EQ(E_NOTIMPL, handler->GetHostInfo(&info));
  // S_FALSE tells the document that the host did not handle the menu, so the document shows its
  // own.
  EXPECT_EQ(S_FALSE, handler->ShowContextMenu(CONTEXT_MENU_DEFAULT, &point, nullptr, nullptr));
  EXPECT_EQ(S_FALSE, handler->TranslateAccelerator(nullptr, nullptr, 0)) << "keys stay the document's";
  // A non-null value that is never called through; it only lets the check below show that
  // GetExternal sets the result to null.
  IDispatch* external = reinterpret_cast<IDispatch*>(&point);
  EXPECT_TRUE(FAILED(handler->GetExternal(&external)));
  EXPECT_EQ(nullptr, external);

  struct Case {
    framework::DocumentHostOptions options;
    HRESULT contextMenu;
  };
  // The second option decides the menu. With false the host answers S_OK, which counts as handled
  // and no menu appears; with true it answers S_FALSE and the document's menu comes up.
  const Case cases[] = {{{DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_DIALOG, false}, S_OK},
                        {{DOCHOSTUIFLAG_SCROLL_NO, true}, S_FALSE}};
  for (const Case& c : cases) {
    site->SetDocumentHostOptions(c.options);
    // Cleared in each round so that flags left from the previous one cannot pass the check. The
    // size has to be set again, because GetHostInfo looks at it.
    info = DOCHOSTUIINFO{};
    info.cbSize = sizeof(info);
    ASSERT_EQ(S_OK, handler->GetHostInfo(&info));
    EXPECT_EQ(c.options.hostFlags, info.dwFlags);
    EXPECT_EQ(c.contextMenu, handler->ShowContextMenu(CONTEXT_MENU_DEFAULT, &point, nullptr, nullptr));
  }
  // One byte short of the full structure is enough to be refused.
  info.cbSize = sizeof(info) - 1;
  EXPECT_EQ(E_INVALIDARG, handler->GetHostInfo(&info)) << "an older, smaller record";
  EXPECT_EQ(E_POINTER, handler->GetHostInfo(nullptr));
}

TEST_F(FrameworkActiveX, DestroyingTheDialogClosesTheControls) {
  const std::vector<DWORD> dialogTemplate = ControlTemplate(kRecordingControlClassText);
  {
    HostDialog dialog;
    ASSERT_TRUE(dialog.CreateIndirect(framework::AsDialogTemplate(dialogTemplate), nullptr,
                                      SizeInBytes(dialogTemplate)));
    // Drops the calls made during creation, so the list below holds the shutdown alone.
    g_log.calls.clear();
    dialog.DestroyWindow();
    EXPECT_EQ(nullptr, dialog.m_first.GetControlSite()) << "unbound with its window";
  }
  // Events are cut off first and the site is withdrawn last, as the control may still need its
  // site while it deactivates and closes. One control is finished before the next begins, hence
  // the same four entries twice, eight in all.
  const std::vector<std::string> once = {"Unadvise", "InPlaceDeactivate", "Close", "SetClientSite(null)"};
  std::vector<std::string> expected = once;
  expected.insert(expected.end(), once.begin(), once.end());
  EXPECT_EQ(expected, g_log.calls);
  EXPECT_EQ(nullptr, g_log.sink);
}

// No fixture: the container is not enabled here.
TEST(FrameworkActiveXDisabled, TemplateWithControlsNeedsTheContainerEnabled) {
  // Holds only if every fixture test before this one has shut the container down again in
  // TearDown.
  ASSERT_FALSE(AfxControlContainerEnabled());
  g_log = ControlLog();
  const std::vector<DWORD> dialogTemplate = ControlTemplate(kRecordingControlClassText);
  HostDialog dialog;
  dialog.InitModalIndirect(framework::AsDialogTemplate(dialogTemplate), nullptr, SizeInBytes(dialogTemplate));

  // DoModal gives -1 when the dialog could not be created, and the empty log shows that no control
  // was started on the way.
  EXPECT_EQ(-1, dialog.DoModal());
  EXPECT_TRUE(g_log.calls.empty());
}

TEST_F(FrameworkActiveX, AnUnknownClassLeavesAnEmptyHostWithItsId) {
  // A class id nobody registered.
  const std::vector<DWORD> dialogTemplate = ControlTemplate(L"{00000000-1111-2222-3333-444444444444}");
  HostDialog dialog;
  ASSERT_TRUE(dialog.CreateIndirect(framework::AsDialogTemplate(dialogTemplate), nullptr,
                                    SizeInBytes(dialogTemplate)));
  // A missing class does not fail the dialog: the host window exists and is bound, and its site
  // keeps the error for the owner to read.
  ASSERT_NE(nullptr, dialog.m_first.GetControlSite());
  EXPECT_FALSE(dialog.m_first.GetControlSite()->HasControl());
  EXPECT_EQ(REGDB_E_CLASSNOTREG, dialog.m_first.GetControlSite()->CreationResult());
  VARIANT result;
  // A property call on a site without a control must come back as a failure, not go through a null
  // pointer.
  EXPECT_TRUE(FAILED(dialog.m_first.GetControlSite()->GetProperty(203, &result)));
}

TEST_F(FrameworkActiveX, CreateControlHostsOneInAnyWindow) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, L"parent", WS_POPUP, CRect(0, 0, 200, 100), nullptr, 0));
  CControlWnd control;

  // The rectangle gives edges, so the host is 100 wide and 50 high. No template or initialisation
  // data is involved, and the control starts with InitNew.
  ASSERT_TRUE(control.CreateControl(kRecordingControlClass, L"", WS_VISIBLE, CRect(10, 10, 110, 60), &parent,
                                    77));

  EXPECT_EQ(77, control.GetDlgCtrlID());
  EXPECT_EQ(parent.GetSafeHwnd(), ::GetParent(control.GetSafeHwnd()));
  // The same four calls as for a template control without state, and only once because there is
  // one control.
  const std::vector<std::string> expected = {"InitNew", "SetClientSite", "Advise", "DoVerb"};
  EXPECT_EQ(expected, g_log.calls);
}

// The system's WebBrowser control from a template: created, navigated to a
// page on 127.0.0.1 whose request the test receives, its events routed.
class BrowserDialog : public CDialog {
 public:
  // The template creates two browsers, but only the first is bound here and has an entry in the
  // event sink map.
  CControlWnd m_browser;
  std::vector<std::wstring> m_beforeNavigate;

 protected:
  void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, kFirstControlId, m_browser); }
  // Takes the raw arguments instead of typed parameters. EventArgument counts in declared order
  // from 0, so 1 is the address, which BeforeNavigate2 declares after the browser object.
  void OnBeforeNavigate2(DISPPARAMS* params) {
    VARIANT* address = framework::EventArgument(params, 1);
    m_beforeNavigate.push_back(address != nullptr && V_VT(address) == VT_BSTR ? V_BSTR(address) : L"?");
  }

  DECLARE_EVENTSINK_MAP()
};

BEGIN_EVENTSINK_MAP(BrowserDialog, CDialog)
  ON_EVENT(BrowserDialog, kFirstControlId, kBeforeNavigate2, &BrowserDialog::OnBeforeNavigate2)
END_EVENTSINK_MAP()

TEST_F(FrameworkActiveX, WebBrowserFromATemplateNavigatesToALocalPage) {
  PageServer server;
  // Port 0 would mean that the server is not listening, and the address built below would lead
  // nowhere.
  ASSERT_NE(0, server.Port());
  const std::vector<DWORD> dialogTemplate = ControlTemplate(kWebBrowserClassText);
  BrowserDialog dialog;
  ASSERT_TRUE(dialog.CreateIndirect(framework::AsDialogTemplate(dialogTemplate), nullptr,
                                    SizeInBytes(dialogTemplate)));
  framework::ControlSite* site = dialog.m_browser.GetControlSite();
  ASSERT_NE(nullptr, site);
  ASSERT_EQ(S_OK, site->CreationResult());

  framework::ComPtr<IWebBrowser2> browser;
  ASSERT_EQ(S_OK, site->QueryControl(&browser));
  const std::wstring address = L"http://127.0.0.1:" + std::to_wstring(server.Port()) + L"/banner.aspx";
  const UniqueBstr url = MakeBstr(address.c_str());
  // Navigate's flags, frame name, post data and headers are optional; an empty VARIANT leaves each
  // at its default.
  VARIANT empty;
  ::VariantInit(&empty);
  EXPECT_EQ(S_OK, browser->Navigate(url.Get(), &empty, &empty, &empty, &empty));

  // The page loads asynchronously, through this thread's messages; the
  // request line below says whether it came.
  PumpUntil([&] { return !server.RequestLines().empty(); });
  // The request the server received proves that the navigation left the control and asked for the
  // right path.
  EXPECT_EQ("GET /banner.aspx HTTP/1.1", server.FirstRequestLine());
  // Checked before back(), which needs an element. The last entry is compared because other
  // navigations may have been announced before this one.
  ASSERT_FALSE(dialog.m_beforeNavigate.empty());
  EXPECT_EQ(address, dialog.m_beforeNavigate.back());
}

}  // namespace
