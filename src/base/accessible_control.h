// What a screen reader is told of a standard control: the role and state that
// its window class and style give it, as Windows' own accessible objects give
// them (a push button, a check or radio button with its checked state, static
// text, editable text that a password box marks protected). The framework's
// accessible object (framework/accessible_object_win.h) answers with these
// on every system, Wine's included, whose standard objects give most
// controls no role of their own.
#pragma once

#include <cstdint>
#include <string_view>

// oleacc's roles (ROLE_SYSTEM_*) and states (STATE_SYSTEM_*).
inline constexpr int32_t kAccessibleRoleStaticText = 41;
inline constexpr int32_t kAccessibleRoleText = 42;
inline constexpr int32_t kAccessibleRolePushButton = 43;
inline constexpr int32_t kAccessibleRoleCheckButton = 44;
inline constexpr int32_t kAccessibleRoleRadioButton = 45;

inline constexpr uint32_t kAccessibleStateUnavailable = 0x1;
inline constexpr uint32_t kAccessibleStateFocused = 0x4;
inline constexpr uint32_t kAccessibleStatePressed = 0x8;
inline constexpr uint32_t kAccessibleStateChecked = 0x10;
inline constexpr uint32_t kAccessibleStateMixed = 0x20;
inline constexpr uint32_t kAccessibleStateReadOnly = 0x40;
inline constexpr uint32_t kAccessibleStateDefault = 0x100;
inline constexpr uint32_t kAccessibleStateFocusable = 0x100000;
inline constexpr uint32_t kAccessibleStateProtected = 0x20000000;

// The kinds of control that get a role of their own; kStandard leaves role
// and state to the system's standard object.
enum class AccessibleKind { kStandard, kPushButton, kCheckButton, kRadioButton, kStaticText, kText };

// From the window class (as RealGetWindowClass names it, in any case) and
// the style: "Button" push, default push and owner-drawn buttons are push
// buttons, check boxes (two- and three-state) check buttons, radio buttons
// radio buttons; a "Static" that shows text is static text; an "Edit" text.
AccessibleKind AccessibleKindOf(std::u16string_view class_name, uint32_t style);

// The role of the kind; 0 for kStandard.
int32_t AccessibleRoleOf(AccessibleKind kind);

struct AccessibleControlFacts {
  AccessibleKind kind = AccessibleKind::kStandard;
  uint32_t style = 0;           // the window's style (GWL_STYLE)
  int check_state = 0;          // a check or radio button's BM_GETCHECK: 1 checked, 2 indeterminate
  bool pushed = false;          // a push button's BM_GETSTATE holds BST_PUSHED
  uint32_t standard_state = 0;  // the standard object's state: focusable, focused, invisible
};

// The standard object's state with what the kind and style add: unavailable
// (and neither focusable nor focused) while disabled; checked or mixed, and
// nothing else of the two, from the check state; pressed and default for a
// push button; protected and read-only for text; read-only for static text.
uint32_t AccessibleStateOf(const AccessibleControlFacts& facts);
