// The accessible object of a control that the framework names
// (CWnd::SetAccessibleName): the system's standard client object for the
// window (CreateStdAccessibleObject) wrapped, every call handed to it
// (location, navigation, focus, hit test, default action, value, children),
// except the control's own name, role and state (CHILDID_SELF). The role
// and state come from the window's class and style (base/accessible_control.h),
// as Windows' own objects give them, so a screen reader reads the same on
// Wine, whose standard objects give most controls no role of their own.
//
// The object holds one reference to the standard object, released with it,
// and only the window's handle: once the window is gone every call goes to
// the standard object, which answers for a window that no longer exists.
#pragma once

#include <windows.h>
#include <oleacc.h>

#include <string>

#include "framework/com_ptr_win.h"

namespace framework {

// Wraps `standard`, the standard client object of `control`. An empty
// `name` leaves the name to the standard object (the window's text).
HRESULT WrapStandardAccessible(HWND control, ComPtr<IAccessible> standard, const std::wstring& name,
                               IAccessible** object);

// The same around the control's own standard client object.
HRESULT CreateControlAccessible(HWND control, const std::wstring& name, IAccessible** object);

// WM_GETOBJECT to a control named by the framework: true, with the object
// handed over in `result` (LresultFromObject), when the client object is
// asked for; false when another object is (the window, the caret, UI
// Automation's) or the object could not be made, for the default procedure.
bool AnswerAccessibleObjectRequest(HWND control, WPARAM wParam, LPARAM lParam, const std::wstring& name,
                                   LRESULT* result);

}  // namespace framework
