#include "framework/control_wnd_win.h"

void CControlWnd::OnUnbound() {
  m_pCtrlSite = nullptr;  // the site lives only as long as its host window
}

BOOL CControlWnd::CreateControl(REFCLSID classId, const wchar_t* windowName, DWORD style, const RECT& rect,
                                CWnd* parent, UINT id) {
  if (m_hWnd != nullptr || parent == nullptr || parent->m_hWnd == nullptr) return FALSE;
  framework::ControlContainer* container = nullptr;
  if (auto* dialog = dynamic_cast<CDialog*>(parent)) container = dialog->GetChildControlContainer();
  if (container == nullptr) {
    m_ownContainer =
        std::make_unique<framework::ControlContainer>(dynamic_cast<framework::ControlEventTarget*>(parent));
    container = m_ownContainer.get();
  }
  framework::ControlCreation creation;
  creation.classId = classId;
  creation.id = id;
  creation.style = style | WS_CHILD;
  creation.rect = rect;
  creation.windowName = windowName;
  framework::ControlSite* site = container->AddControl(parent->m_hWnd, creation);
  if (site == nullptr) return FALSE;
  if (!BindCreatedWindow(site->GetHostWindow())) {
    ::DestroyWindow(site->GetHostWindow());
    return FALSE;
  }
  m_pCtrlSite = site;
  return site->HasControl() ? TRUE : FALSE;
}

void DDX_Control(CDataExchange* dx, int id, CControlWnd& control) {
  DDX_Control(dx, id, static_cast<CWnd&>(control));
  if (dx == nullptr || control.GetSafeHwnd() == nullptr) return;
  if (auto* dialog = dynamic_cast<CDialog*>(dx->m_pDlgWnd)) {
    if (framework::ControlContainer* container = dialog->GetControlContainer()) {
      control.SetControlSite(container->FindSite(control.GetSafeHwnd()));
    }
  }
}
