#include "framework/dialog_win.h"

#include <cstring>
#include <string>

#include "framework/app_win.h"
#include "framework/control_container_win.h"
#include "framework/creation_hook_win.h"
#include "framework/message_pump_win.h"
#include "framework/resource_bytes_win.h"

namespace {

// Every message goes through the bound object first (WindowBinding's
// subclass); the dialog procedure itself asks only for the dialog manager's
// default processing.
INT_PTR CALLBACK DialogManagerProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// Posted by a window that hands its activation on, when it became active.
UINT HandOverMessage() {
  // Registered once, on first use. A registered number cannot clash with the WM_USER or WM_APP
  // messages of a derived dialog.
  static const UINT message = ::RegisterWindowMessageW(L"framework.HandOverActivation");
  return message;
}

bool IsKeyboardMessage(UINT message) { return message >= WM_KEYFIRST && message <= WM_KEYLAST; }

void ReportExchangeFailure(int controlId) {
  wchar_t text[80];
  wsprintfW(text, L"framework: data exchange failed for control %d\n", controlId);
  ::OutputDebugStringW(text);
}

}  // namespace

void CDataExchange::Fail(int controlId) {
  ReportExchangeFailure(controlId);
  // Keeps the first failure. Id 0 is stored as -1, because 0 in m_failedId means that nothing
  // failed.
  if (m_failedId == 0) m_failedId = controlId != 0 ? controlId : -1;
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
  if (dx == nullptr || dx->m_pDlgWnd == nullptr) return;
  if (control.GetSafeHwnd() != nullptr) return;
  if (!control.SubclassDlgItem(static_cast<UINT>(id), dx->m_pDlgWnd)) dx->Fail(id);
}

namespace {

// The dialog's item that an exchange reads or writes; null (the exchange
// failed for it) when the dialog has none with this id.
HWND ExchangedItem(CDataExchange* dx, int id) {
  if (dx == nullptr || dx->m_pDlgWnd == nullptr) return nullptr;
  HWND item = dx->m_pDlgWnd->GetDlgItemHandle(id);
  if (item == nullptr) dx->Fail(id);
  return item;
}

}  // namespace

void DDX_Text(CDataExchange* dx, int id, std::wstring& value) {
  HWND item = ExchangedItem(dx, id);
  if (item == nullptr) return;
  if (dx->m_bSaveAndValidate) {
    value = dx->m_pDlgWnd->GetDlgItemText(id);
  } else {
    ::SetWindowTextW(item, value.c_str());
  }
}

void DDX_Check(CDataExchange* dx, int id, int& value) {
  HWND item = ExchangedItem(dx, id);
  if (item == nullptr) return;
  if (dx->m_bSaveAndValidate) {
    value = static_cast<int>(::SendMessageW(item, BM_GETCHECK, 0, 0));
  } else {
    ::SendMessageW(item, BM_SETCHECK, static_cast<WPARAM>(value), 0);
  }
}

// OnOK and OnCancel are virtual, so their entries reach a derived class's override without a map
// entry of its own.
BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_MESSAGE(WM_INITDIALOG, &CDialog::HandleInitDialog)
  ON_COMMAND(IDOK, &CDialog::OnOK)
  ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog() = default;

CDialog::CDialog(UINT templateId, CWnd* parent)
    : m_lpszTemplateName(MAKEINTRESOURCEW(templateId)), m_pParentWnd(parent) {}

CDialog::CDialog(const wchar_t* templateName, CWnd* parent)
    : m_lpszTemplateName(templateName), m_pParentWnd(parent) {}

CDialog::CDialog(const framework::DialogResource& resource, CWnd* parent)
    : m_pParentWnd(parent), m_resource(&resource) {}

CDialog::~CDialog() {
  // Unbind and destroy while the container and the members still exist.
  if (m_hWnd != nullptr) {
    // Detached first, so that the messages DestroyWindow sends no longer go to an object whose
    // derived part is already gone.
    HWND window = Detach();
    if (::IsWindow(window)) ::DestroyWindow(window);
  }
}

HINSTANCE CDialog::GetTemplateModule() const {
  return m_templateModule != nullptr ? m_templateModule : AfxGetResourceHandle();
}

BOOL CDialog::InitModalIndirect(const DLGTEMPLATE* dialogTemplate, CWnd* parent, size_t size) {
  if (dialogTemplate == nullptr) return FALSE;
  // PrepareTemplate looks for m_resource first, then m_indirectTemplate, then the name, so the
  // sources not wanted are cleared here.
  m_resource = nullptr;
  m_indirectTemplate = dialogTemplate;
  m_indirectSize = size;
  m_lpszTemplateName = nullptr;
  if (parent != nullptr) m_pParentWnd = parent;
  return TRUE;
}

// Also leaves behind what WM_INITDIALOG will need: m_initRecords, and m_container when the
// template declares ActiveX controls. Both are emptied first, so that nothing of an earlier
// creation is used again. The result may point into m_templateCopy and then holds only until that
// is next filled.
const DLGTEMPLATE* CDialog::PrepareTemplate() {
  m_container.reset();
  m_initRecords.clear();
  if (m_resource != nullptr) {
    m_initRecords = m_resource->init;
    return WriteTemplate(m_resource->dialogTemplate);
  }
  const void* bytes = nullptr;
  size_t size = 0;
  if (m_indirectTemplate != nullptr) {
    if (m_indirectSize == 0) return m_indirectTemplate;  // not readable: used as it is
    bytes = m_indirectTemplate;
    size = m_indirectSize;
    // Records from SetDialogInit take effect only here, that is, when the template's size was
    // given.
    m_initRecords = m_dialogInit;
  } else {
    if (m_lpszTemplateName == nullptr) return nullptr;
    HINSTANCE module = GetTemplateModule();
    const framework::ResourceBytes resource = framework::FindResourceBytes(module, m_lpszTemplateName, RT_DIALOG);
    if (!resource) return nullptr;
    bytes = resource.data;
    size = resource.size;
    const std::vector<BYTE> dialogInit = framework::LoadDialogInitResource(module, m_lpszTemplateName);
    // Unlike LoadDialogResource, which refuses such data, this reports it and goes on.
    if (!ReadDialogInit(dialogInit.data(), dialogInit.size(), m_initRecords)) {
      ::OutputDebugStringW(L"framework: the dialog initialisation data is cut short\n");
    }
  }

  DialogTemplate parsed;
  // A template that cannot be parsed is not refused here; its bytes go on unchanged, and the
  // dialog manager decides.
  if (ReadDialogTemplate(static_cast<const uint8_t*>(bytes), size, parsed) &&
      framework::ControlContainer::DeclaresControls(parsed)) {
    return WriteTemplate(std::move(parsed));
  }
  // Without ActiveX controls the bytes go to the dialog manager unchanged.
  if (m_indirectTemplate != nullptr) return m_indirectTemplate;
  // The copy also lets PrepareModelessTemplate change the style without writing to the read-only
  // resource. 50 bytes take (50 + 3) / 4 = 13 DWORDs.
  m_templateCopy.assign((size + sizeof(DWORD) - 1) / sizeof(DWORD), 0);
  std::memcpy(m_templateCopy.data(), bytes, size);
  return reinterpret_cast<const DLGTEMPLATE*>(m_templateCopy.data());
}

// Takes the template by value because TakeControlsFrom edits it; a DialogResource, which may serve
// further dialogs, stays as it was.
const DLGTEMPLATE* CDialog::WriteTemplate(DialogTemplate dialogTemplate) {
  if (framework::ControlContainer::DeclaresControls(dialogTemplate)) {
    if (!AfxControlContainerEnabled()) {
      ::OutputDebugStringW(
          L"framework: the template declares ActiveX controls, but the control container is not enabled\n");
      return nullptr;
    }
    m_container = std::make_unique<framework::ControlContainer>(this);
    m_container->TakeControlsFrom(&dialogTemplate, m_initRecords);
  }
  m_templateCopy = framework::WriteAlignedTemplate(dialogTemplate);
  if (m_templateCopy.empty()) return nullptr;
  return framework::AsDialogTemplate(m_templateCopy);
}

const DLGTEMPLATE* CDialog::PrepareModelessTemplate() {
  const DLGTEMPLATE* prepared = PrepareTemplate();
  if (!m_bCreateHidden || prepared == nullptr) return prepared;
  // The caller's own memory came back, so it is copied before the style is changed.
  if (prepared == m_indirectTemplate) {
    if (m_indirectSize == 0) return prepared;  // its size unknown: used as it is
    m_templateCopy.assign((m_indirectSize + sizeof(DWORD) - 1) / sizeof(DWORD), 0);
    std::memcpy(m_templateCopy.data(), m_indirectTemplate, m_indirectSize);
  }
  if (m_templateCopy.empty()) return prepared;
  // The style is the fourth DWORD of the extended form (signature, help id,
  // extended style, style) and the first of the classic one.
  const bool extended = m_templateCopy.size() >= 4 && m_templateCopy[0] == 0xFFFF0001;
  // The version word 1 and the signature 0xFFFF of the extended form read as 0xFFFF0001. Clearing
  // WS_VISIBLE (0x10000000) turns a style of 0x90C80080 into 0x80C80080.
  m_templateCopy[extended ? 3 : 0] &= ~static_cast<DWORD>(WS_VISIBLE);
  return framework::AsDialogTemplate(m_templateCopy);
}

bool CDialog::OnEvent(UINT controlId, DISPID dispid, DISPPARAMS* params) {
  for (const framework::EventSinkMap* map = GetEventSinkMap(); map != nullptr;
       map = map->base ? map->base() : nullptr) {
    for (const framework::EventSinkEntry* entry = map->entries; entry->thunk != nullptr; ++entry) {
      if (entry->controlId == controlId && entry->dispid == dispid) {
        entry->thunk(this, params);
        return true;
      }
    }
  }
  return false;
}

const framework::EventSinkMap* CDialog::GetEventSinkMap() const { return GetThisEventSinkMap(); }

const framework::EventSinkMap* CDialog::GetThisEventSinkMap() {
  static const framework::EventSinkEntry entries[] = {{0, 0, nullptr}};
  static const framework::EventSinkMap map = {nullptr, entries};
  return &map;
}

// Makes the container on demand, for controls created in code; until then GetControlContainer may
// return null.
framework::ControlContainer* CDialog::GetChildControlContainer() {
  if (!m_container) m_container = std::make_unique<framework::ControlContainer>(this);
  return m_container.get();
}

void CDialog::ExecuteDialogInit() {
  for (const DialogInitRecord& record : m_initRecords) {
    // Records with other messages, such as an ActiveX control's state, are not list entries and
    // are skipped.
    if (record.message != CB_ADDSTRING && record.message != LB_ADDSTRING) continue;
    std::string text(record.data.begin(), record.data.end());
    // The text ends at its first zero byte; without one, c_str() supplies the terminator. It is
    // 8-bit text, hence SendDlgItemMessageA.
    const size_t end = text.find('\0');
    if (end != std::string::npos) text.resize(end);
    ::SendDlgItemMessageA(m_hWnd, record.control_id, record.message, 0,
                          reinterpret_cast<LPARAM>(text.c_str()));
  }
}

BOOL CDialog::CreateFromTemplate(const DLGTEMPLATE* dialogTemplate, HWND parent) {
  if (m_hWnd != nullptr || dialogTemplate == nullptr) return FALSE;
  HWND created = nullptr;
  {
    // The block ends the hook right after the creation call, before this code does anything else.
    framework::CreationHook hook(this);
    if (!hook.Installed()) return FALSE;
    created = ::CreateDialogIndirectParamW(GetTemplateModule(), dialogTemplate, parent,
                                           DialogManagerProc, reinterpret_cast<LPARAM>(this));
  }
  if (created == nullptr) {
    // A creation that failed after the binding leaves a dead handle. It is dropped because a set
    // m_hWnd would refuse the next attempt.
    if (m_hWnd != nullptr && !::IsWindow(m_hWnd)) Detach();
    return FALSE;
  }
  return m_hWnd == created;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
  return Create(MAKEINTRESOURCEW(templateId), parent);
}

BOOL CDialog::Create(const wchar_t* templateName, CWnd* parent) {
  m_lpszTemplateName = templateName;
  m_resource = nullptr;
  m_indirectTemplate = nullptr;
  // A null parent keeps the one set earlier, for instance by the constructor.
  if (parent != nullptr) m_pParentWnd = parent;
  m_bInModal = false;
  return CreateFromTemplate(PrepareModelessTemplate(), m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : nullptr);
}

BOOL CDialog::Create(const framework::DialogResource& resource, CWnd* parent) {
  m_resource = &resource;
  m_indirectTemplate = nullptr;
  if (parent != nullptr) m_pParentWnd = parent;
  m_bInModal = false;
  return CreateFromTemplate(PrepareModelessTemplate(), m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : nullptr);
}

BOOL CDialog::CreateModeless(CWnd* parent) {
  if (m_resource != nullptr) return Create(*m_resource, parent);
  return Create(m_lpszTemplateName, parent);
}

BOOL CDialog::CreateIndirect(const DLGTEMPLATE* dialogTemplate, CWnd* parent, size_t size) {
  m_resource = nullptr;
  m_indirectTemplate = dialogTemplate;
  m_indirectSize = size;
  if (parent != nullptr) m_pParentWnd = parent;
  m_bInModal = false;
  return CreateFromTemplate(PrepareModelessTemplate(), m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : nullptr);
}

HWND CDialog::ModalOwner() const {
  HWND owner = m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : nullptr;
  if (owner == nullptr) {
    CWnd* main = AfxGetMainWnd();
    // A dialog that is itself the main window cannot be its own owner.
    if (main != nullptr && main != this) owner = main->GetSafeHwnd();
  }
  // A child window cannot own a dialog, and disabling only the child would leave the rest of its
  // top-level window usable.
  if (owner != nullptr) owner = ::GetAncestor(owner, GA_ROOT);
  return owner;
}

INT_PTR CDialog::DoModal() {
  const DLGTEMPLATE* dialogTemplate = PrepareTemplate();
  if (dialogTemplate == nullptr || m_hWnd != nullptr) return -1;

  HWND owner = ModalOwner();
  // An owner that was already disabled, for instance by an outer modal run, is neither disabled
  // nor enabled again here.
  const bool disabledOwner = owner != nullptr && ::IsWindowEnabled(owner);
  if (disabledOwner) ::EnableWindow(owner, FALSE);

  // Set before the creation, because OnInitDialog may already call EndDialog: its result is then
  // kept, and the loop below does not run.
  m_bInModal = true;
  m_bEndModal = false;
  m_nModalResult = -1;
  if (CreateFromTemplate(dialogTemplate, owner)) {
    // Shows a dialog whose template lacks WS_VISIBLE, unless OnInitDialog has already ended it.
    if (!m_bEndModal && ::IsWindow(m_hWnd) && !::IsWindowVisible(m_hWnd)) {
      ::ShowWindow(m_hWnd, SW_SHOWNORMAL);
    }
    // The loop also ends when the object loses its window; without an EndDialog the result is then
    // still -1.
    while (!m_bEndModal && m_hWnd != nullptr) {
      int quitCode = 0;
      if (!framework::PumpMessage(&quitCode)) {
        m_nModalResult = -1;
        break;
      }
    }
  }

  // The owner is enabled before the dialog is hidden. A disabled window cannot be activated by the
  // user or the system, which might then bring another program's window to the front.
  if (disabledOwner) ::EnableWindow(owner, TRUE);
  if (m_hWnd != nullptr) {
    if (owner != nullptr && ::GetActiveWindow() == m_hWnd) ::SetActiveWindow(owner);
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    ::DestroyWindow(m_hWnd);
  }
  m_bInModal = false;
  return m_nModalResult;
}

// In a modal run this only records the result and the flag. The window lives until DoModal has
// left its loop, so a handler may still use its controls after the call.
void CDialog::EndDialog(int result) {
  m_nModalResult = result;
  if (m_bInModal) {
    m_bEndModal = true;
    if (m_hWnd != nullptr) PostMessage(WM_NULL);  // wakes the modal loop
  } else if (m_hWnd != nullptr) {
    ShowWindow(SW_HIDE);
  }
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) {
  CRect before;
  GetWindowRect(&before);
  const DWORD styleBefore = GetStyle();

  // The ActiveX controls and list entries must exist before OnInitDialog, whose data exchange
  // binds controls and may select among entries.
  if (m_container) m_container->CreatePendingControls(m_hWnd);
  ExecuteDialogInit();

  const BOOL focusDefault = OnInitDialog();

  // The dialog manager's centring of a new top-level dialog, done only when
  // OnInitDialog did not place or show it itself and nothing else owns it
  // actively.
  if ((styleBefore & WS_VISIBLE) == 0 && (GetStyle() & (WS_VISIBLE | WS_CHILD)) == 0) {
    CRect after;
    GetWindowRect(&after);
    HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
    // Only the top left corner is compared: a dialog that was merely resized is still centred, one
    // moved from (100, 100) to (120, 100) is not.
    if (after.left == before.left && after.top == before.top &&
        (owner == nullptr || !::IsWindowEnabled(owner))) {
      CenterWindow();
    }
  }
  return focusDefault;
}

// A failed exchange is reported by CDataExchange::Fail to the debug output;
// the dialog still opens, as its controls may be bound later.
BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
  CDataExchange exchange(this, saveAndValidate);
  // A failure does not stop the exchange. Later DDX calls still run, so members may hold new
  // values although FALSE is returned.
  DoDataExchange(&exchange);
  return exchange.Failed() ? FALSE : TRUE;
}

void CDialog::OnOK() {
  // A failed exchange keeps the dialog open.
  if (UpdateData(TRUE)) EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::GotoDlgCtrl(CWnd* control) {
  if (m_hWnd == nullptr || control == nullptr || control->GetSafeHwnd() == nullptr) return;
  // TRUE says that wParam is a window handle, not a choice between next and previous control.
  SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control->GetSafeHwnd()), TRUE);
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The hand-over message ends here; the other messages are only watched and still go to the base
  // class.
  if (m_pActivationTarget != nullptr) {
    if (message == HandOverMessage()) {
      HandOverActivation();
      return 0;
    }
    switch (message) {
      case WM_ACTIVATE:
        // After the activation has run its course: the system sets the focus
        // once every WM_ACTIVATE has been handled.
        if (LOWORD(wParam) != WA_INACTIVE) PostMessage(HandOverMessage());
        break;
      case WM_ENTERSIZEMOVE:
        m_bInSizeMove = true;
        break;
      case WM_EXITSIZEMOVE:
        m_bInSizeMove = false;
        // HandOverActivation does nothing during the drag, so the hand-over is asked for again at
        // its end.
        PostMessage(HandOverMessage());
        break;
      default:
        break;
    }
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

HWND CDialog::ActivationTarget() const {
  HWND target = m_pActivationTarget != nullptr ? m_pActivationTarget->GetSafeHwnd() : nullptr;
  // A hosted dialog that is disabled, as while a modal dialog of its own runs, is no target.
  if (target == nullptr || !::IsWindowVisible(target) || !::IsWindowEnabled(target)) return nullptr;
  return target;
}

void CDialog::HandOverActivation() {
  HWND target = ActivationTarget();
  // The message was posted, so the state is checked afresh: another window may have become active
  // since.
  if (target == nullptr || m_bInSizeMove || ::GetActiveWindow() != m_hWnd) return;
  // The hosted dialog's own WM_ACTIVATE handling gives the focus back to
  // its control that last had it.
  ::SetActiveWindow(target);
}

bool CDialog::PassKeyToHostedDialog(const MSG& msg) {
  HWND target = ActivationTarget();
  if (target == nullptr) return false;
  // Activated before GetFocus is asked, so that the focus found is the one the activation has set.
  if (::GetActiveWindow() == m_hWnd) ::SetActiveWindow(target);
  HWND focus = ::GetFocus();
  if (focus == nullptr || (focus != target && !::IsChild(target, focus))) return false;
  // Only a copy is readdressed to the focus control; the caller's message stays as it was.
  MSG passed = msg;
  passed.hwnd = focus;
  if (!framework::WalkPreTranslateTree(&passed)) {
    ::TranslateMessage(&passed);
    ::DispatchMessageW(&passed);
  }
  return true;
}

BOOL CDialog::PreTranslateMessage(MSG* msg) {
  if (m_hWnd == nullptr || msg == nullptr) return FALSE;
  const UINT message = msg->message;
  // TRUE keeps the message loop from dispatching the original key as well. If the hosted dialog
  // cannot take it, the key is handled below like other input.
  if (m_pActivationTarget != nullptr && msg->hwnd == m_hWnd && IsKeyboardMessage(message) &&
      PassKeyToHostedDialog(*msg)) {
    return TRUE;
  }
  const bool input = (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
                     (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST);
  // IsDialogMessage dispatches what it accepts, so messages other than input are left to the
  // normal loop.
  if (!input) return FALSE;
  // The container comes first, because IsDialogMessage would take keys such as Tab before an
  // ActiveX control could see them.
  if (m_container && m_container->PreTranslateInput(msg)) return TRUE;
  return ::IsDialogMessageW(m_hWnd, msg);
}
