// CControlWnd: the object of a window that hosts one ActiveX control, either
// declared in a dialog template (bound by DDX_Control, which hands it its
// site) or created with CreateControl. The control's events go to the
// container's event target: the dialog's event sink maps.
#pragma once

#include <windows.h>

#include <memory>

#include "framework/control_container_win.h"
#include "framework/control_site_win.h"
#include "framework/dialog_win.h"
#include "framework/wnd_win.h"

class CControlWnd : public CWnd {
 public:
  // The hosted control's site; null while this object holds no host window.
  framework::ControlSite* GetControlSite() const { return m_pCtrlSite; }
  void SetControlSite(framework::ControlSite* site) { m_pCtrlSite = site; }

  // Creates an ActiveX control in a host window of its own that is bound to
  // this object, with no persisted state. A dialog parent's control container
  // holds it and takes its events; any other parent gets a container of this
  // object's own, whose events go to the parent if it takes control events.
  BOOL CreateControl(REFCLSID classId, const wchar_t* windowName, DWORD style, const RECT& rect,
                     CWnd* parent, UINT id);

 protected:
  void OnUnbound() override;

 private:
  framework::ControlSite* m_pCtrlSite = nullptr;
  // The container of a control this object created itself (CreateControl
  // without a dialog parent).
  std::unique_ptr<framework::ControlContainer> m_ownContainer;
};

// Binds the dialog's item as DDX_Control does and gives the object the
// control's site from the dialog's container.
void DDX_Control(CDataExchange* dx, int id, CControlWnd& control);
