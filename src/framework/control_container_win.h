// The ActiveX control container of a window (a dialog's): hosts the controls
// that its dialog template declares by class id, and the ones created with
// CControlWnd::CreateControl (framework/control_wnd_win.h).
//
// A template item whose class is a class id in braces ("{8856F961-...}") is an
// ActiveX control. Before the dialog is created, TakeControlsFrom replaces each
// such item by a hidden placeholder static with the same id and place (the
// dialog manager cannot create the control itself) and keeps the control's
// RT_DLGINIT record. When the dialog initialises (before OnInitDialog), each
// control is created in its placeholder's rectangle, in a host window with
// the control's id, style and place in the tab order, and the placeholder is
// destroyed. The events of the controls go to the container's event target
// (the dialog's event sink maps), when it has one.
#pragma once

#include <windows.h>

#include <vector>

#include "framework/com_ptr_win.h"
#include "framework/control_site_win.h"
#include "framework/dialog_init_win.h"
#include "framework/dialog_template_win.h"

namespace framework {

class ControlContainer {
 public:
  explicit ControlContainer(ControlEventTarget* events) : m_events(events) {}
  ControlContainer(const ControlContainer&) = delete;
  ControlContainer& operator=(const ControlContainer&) = delete;
  // Closes every control still open and releases its site.
  ~ControlContainer();

  // The class id of an item that declares an ActiveX control.
  static bool ControlClassId(const DialogItemTemplate& item, CLSID* classId);
  static bool DeclaresControls(const DialogTemplate& dialogTemplate);

  // Rewrites the template as described above; init holds the template's
  // RT_DLGINIT records (an ActiveX item takes the first record with its id
  // and an OCC message).
  void TakeControlsFrom(DialogTemplate* dialogTemplate, const std::vector<DialogInitRecord>& init);
  // Creates the controls taken from the template inside the created dialog.
  void CreatePendingControls(HWND dialog);
  size_t PendingCount() const { return m_pending.size(); }

  // One more control, in a host window created as a child of parent; null
  // when not even the host window could be created.
  ControlSite* AddControl(HWND parent, const ControlCreation& creation);

  ControlSite* FindSite(HWND hostWindow) const;
  ControlSite* FindSiteById(UINT id) const;
  const std::vector<ComPtr<ControlSite>>& Sites() const { return m_sites; }

  // Offers keyboard input to the control it is meant for.
  bool PreTranslateInput(MSG* msg);

 private:
  ControlEventTarget* m_events;
  std::vector<ControlCreation> m_pending;
  std::vector<ComPtr<ControlSite>> m_sites;
};

}  // namespace framework
