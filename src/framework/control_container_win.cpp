#include "framework/control_container_win.h"

namespace framework {

ControlContainer::~ControlContainer() = default;

ControlSite* ControlContainer::FindSite(HWND) const { return nullptr; }

}  // namespace framework
