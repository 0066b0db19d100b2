// CDialog: a dialog box from a template, modal or modeless, with dialog data
// exchange.
//
//   CMyDlg dlg;                // CMyDlg() : CDialog(IDD_MY_DIALOG) {}
//   INT_PTR result = dlg.DoModal();     // the EndDialog result; -1 on failure
//
//   auto* tool = new CToolDlg;          // modeless
//   tool->Create(IDD_TOOL, this);       // shown if the template is WS_VISIBLE
//
// Creation runs OnInitDialog() (whose base runs DoDataExchange through
// UpdateData(FALSE)); TRUE lets the dialog manager focus the first tab stop.
// A top-level dialog that was hidden and unmoved through OnInitDialog, and is
// unowned or has a disabled owner, is then centred (CenterWindow).
//
// DoModal disables the owner (the parent given, else the application's main
// window), runs its own message loop until EndDialog, and destroys the
// window before it returns. Each message goes through PreTranslateMessage of
// its window and every window above it (parents and owners); CDialog's
// PreTranslateMessage gives keyboard and mouse input to IsDialogMessage, so
// Tab, Enter (the default button's command) and Escape (IDCANCEL) work.
// EndDialog on a modeless dialog only hides it.
//
// Activation hand-over (HandActivationTo): a window that holds no controls of
// its own, with a modeless dialog that it owns lying on it, passes its
// activation on to that dialog whenever it becomes active, for any reason (a
// click on it, its taskbar button, Alt+Tab, another program's
// SetForegroundWindow). The dialog manager then gives the keyboard focus back
// to the dialog's control that last had it. A key that still arrives
// addressed to the owner itself goes to that control, through the dialog's
// PreTranslateMessage. While the owner runs a move or size loop the hand-over
// waits for the loop's end, so that a drag is not interrupted.
//
// The template comes from the resource module (AfxGetResourceHandle(), or
// SetTemplateModule) as RT_DIALOG, from memory (InitModalIndirect,
// CreateIndirect; the caller keeps that memory alive while the window exists),
// or from a dialog resource read beforehand (Create with a DialogResource).
// Controls that the template declares by class id ("{...}") are ActiveX
// controls: they are created by the control container (control_container_win.h)
// with the template's RT_DLGINIT data, before OnInitDialog; the container must
// be enabled (AfxEnableControlContainer), else such a template fails to open.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/dialog_init_win.h"
#include "framework/control_site_win.h"
#include "framework/dialog_template_win.h"
#include "framework/event_sink_map_win.h"
#include "framework/wnd_win.h"

namespace framework {
class ControlContainer;
}

class CDataExchange {
 public:
  CDataExchange(CWnd* dialog, BOOL saveAndValidate)
      : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

  // Records a failed exchange; UpdateData then returns FALSE.
  void Fail(int controlId);
  bool Failed() const { return m_failedId != 0; }
  int FailedControlId() const { return m_failedId; }

  BOOL m_bSaveAndValidate;  // TRUE: controls to members; FALSE: members to controls
  CWnd* m_pDlgWnd;

 private:
  int m_failedId = 0;
};

// Binds the object to the dialog's control with this id and subclasses it,
// once (a bound object is left as it is). For a hosted ActiveX control, bind
// a CControlWnd (framework/control_wnd_win.h), which gets its site too.
void DDX_Control(CDataExchange* dx, int id, CWnd& control);
// The control's text.
void DDX_Text(CDataExchange* dx, int id, std::wstring& value);
// A check box's state: BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE.
void DDX_Check(CDataExchange* dx, int id, int& value);

class CDialog : public CWnd, public framework::ControlEventTarget {
 public:
  CDialog();
  explicit CDialog(UINT templateId, CWnd* parent = nullptr);
  explicit CDialog(const wchar_t* templateName, CWnd* parent = nullptr);
  // From a dialog resource read beforehand (LoadDialogResource), which
  // outlives the dialog: its template and initialisation records are not read
  // again.
  explicit CDialog(const framework::DialogResource& resource, CWnd* parent = nullptr);
  ~CDialog() override;

  // A modal run from a template in memory instead of the resource. With its
  // size, the template is read, so that it may declare ActiveX controls.
  BOOL InitModalIndirect(const DLGTEMPLATE* dialogTemplate, CWnd* parent = nullptr, size_t size = 0);
  virtual INT_PTR DoModal();

  // Modeless creation. The object must outlive its window (or delete itself
  // in PostNcDestroy).
  virtual BOOL Create(UINT templateId, CWnd* parent = nullptr);
  virtual BOOL Create(const wchar_t* templateName, CWnd* parent = nullptr);
  virtual BOOL CreateIndirect(const DLGTEMPLATE* dialogTemplate, CWnd* parent = nullptr,
                              size_t size = 0);
  // From a resource read beforehand (LoadDialogResource), which outlives the
  // dialog: the template and its initialisation records are not read again.
  BOOL Create(const framework::DialogResource& resource, CWnd* parent = nullptr);
  // Modeless creation from the template the dialog was constructed with.
  virtual BOOL CreateModeless(CWnd* parent);
  // The dialog initialisation records of an in-memory template; a resource
  // template uses the RT_DLGINIT resource of its name.
  void SetDialogInit(std::vector<DialogInitRecord> records) { m_dialogInit = std::move(records); }
  // Modeless creation leaves the window hidden even when its template is
  // WS_VISIBLE; the caller shows it when it is time. For an in-memory
  // template, only when its size was given.
  void SetCreateHidden(bool hidden) { m_bCreateHidden = hidden; }

  void EndDialog(int result);
  // The result EndDialog was given (-1 before).
  INT_PTR GetModalResult() const { return m_nModalResult; }

  virtual BOOL OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();
  BOOL UpdateData(BOOL saveAndValidate = TRUE);

  BOOL PreTranslateMessage(MSG* msg) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // Moves the keyboard focus to this control of the dialog, as the dialog
  // manager's WM_NEXTDLGCTL does (an edit box's text is selected).
  void GotoDlgCtrl(CWnd* control);

  // Hands this window's activation on to `hosted` (see the header comment);
  // null stops it. The hosted dialog must be a modeless dialog that this
  // window owns, and outlive the hand-over or be unset first.
  void HandActivationTo(CDialog* hosted) { m_pActivationTarget = hosted; }

  // The module whose resources hold the template and its RT_DLGINIT data.
  void SetTemplateModule(HINSTANCE module) { m_templateModule = module; }
  HINSTANCE GetTemplateModule() const;
  const wchar_t* GetTemplateName() const { return m_lpszTemplateName; }

  // The ActiveX controls created from the template or by CreateControl (null
  // when there are none).
  framework::ControlContainer* GetControlContainer() const { return m_container.get(); }
  // The container, made on first use, for a control created later as a
  // child of this dialog (CControlWnd::CreateControl).
  framework::ControlContainer* GetChildControlContainer();

  // An event of a hosted control with this id, through the event sink maps
  // (framework/event_sink_map_win.h); true when an entry handled it.
  bool OnEvent(UINT controlId, DISPID dispid, DISPPARAMS* params) override;

 protected:
  virtual void DoDataExchange(CDataExchange* dx);

  const wchar_t* m_lpszTemplateName = nullptr;  // MAKEINTRESOURCE id or name
  CWnd* m_pParentWnd = nullptr;

  DECLARE_MESSAGE_MAP()

  static const framework::EventSinkMap* GetThisEventSinkMap();
  virtual const framework::EventSinkMap* GetEventSinkMap() const;

 private:
  LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
  // The template to create from (the resource's, rewritten for ActiveX
  // controls if it declares any); null when it cannot be found.
  const DLGTEMPLATE* PrepareTemplate();
  // The template for a modeless creation: PrepareTemplate's, without
  // WS_VISIBLE when the window is to be created hidden.
  const DLGTEMPLATE* PrepareModelessTemplate();
  // The parsed template for the dialog manager, its ActiveX controls taken
  // out first; null when it cannot be written or the container is not
  // enabled.
  const DLGTEMPLATE* WriteTemplate(DialogTemplate dialogTemplate);
  BOOL CreateFromTemplate(const DLGTEMPLATE* dialogTemplate, HWND parent);
  HWND ModalOwner() const;

  // Sends the list and combo box entries of the initialisation data.
  void ExecuteDialogInit();

  // The hosted dialog's window when it can take the activation now: it
  // exists, is visible and enabled; null otherwise.
  HWND ActivationTarget() const;
  // Activates the hosted dialog when this window is the active one and no
  // move or size loop runs.
  void HandOverActivation();
  // A key addressed to this window itself, given to the hosted dialog's
  // focus control; false when there is no hosted dialog to take it.
  bool PassKeyToHostedDialog(const MSG& msg);

  const framework::DialogResource* m_resource = nullptr;
  const DLGTEMPLATE* m_indirectTemplate = nullptr;
  size_t m_indirectSize = 0;
  std::vector<DialogInitRecord> m_dialogInit;
  std::vector<DialogInitRecord> m_initRecords;
  HINSTANCE m_templateModule = nullptr;
  std::vector<DWORD> m_templateCopy;  // DWORD-aligned, as the dialog manager wants
  std::unique_ptr<framework::ControlContainer> m_container;
  INT_PTR m_nModalResult = -1;
  bool m_bCreateHidden = false;
  bool m_bInModal = false;
  bool m_bEndModal = false;
  CDialog* m_pActivationTarget = nullptr;
  bool m_bInSizeMove = false;
};
