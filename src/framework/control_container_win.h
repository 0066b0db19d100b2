// The ActiveX control container of dialogs: hosts the controls that a dialog
// template declares by class id.
#pragma once

#include <windows.h>

namespace framework {

class ControlSite;

class ControlContainer {
 public:
  ControlContainer() = default;
  ControlContainer(const ControlContainer&) = delete;
  ControlContainer& operator=(const ControlContainer&) = delete;
  ~ControlContainer();

  // The site of the hosted control whose window this is; null otherwise.
  ControlSite* FindSite(HWND controlWindow) const;
};

}  // namespace framework
