/*
 * Checks how a control's window class and style become an accessible kind, role and state. The
 * first table sends a class name and style through AccessibleKindOf, then the resulting kind
 * through AccessibleRoleOf. The second gives AccessibleStateOf a kind with the control's style,
 * check value, held-down flag and the state its standard object reports. Both tables hold plain
 * values, so no window is needed.
 */
#include "base/accessible_control.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// winuser.h's values, spelled out: the portable code has no <windows.h>.
constexpr uint32_t kDisabled = 0x08000000;  // WS_DISABLED
// Added to some styles to show that bits outside the button type leave the kind alone: 0x0B |
// kTabStop is 0x0001000B, and its type is still 0x0B.
constexpr uint32_t kTabStop = 0x00010000;   // WS_TABSTOP

// The kind hangs on a type number in the style's low bits, not on single flags: a button of 0x03
// is a check box, 0x04 a radio button and 0x07 neither. The class name must match as a whole but
// in any case, so BUTTON counts and Buttons does not. What fits no other kind, the empty name
// included, falls back to kStandard with role 0.
TEST(AccessibleControl, KindFromClassAndStyle) {
  struct Case {
    const char16_t* class_name;
    uint32_t style;
    AccessibleKind kind;
    int32_t role;
  } cases[] = {
      {u"Button", 0x00, AccessibleKind::kPushButton, 43},              // BS_PUSHBUTTON
      {u"Button", 0x01, AccessibleKind::kPushButton, 43},              // BS_DEFPUSHBUTTON
      {u"Button", 0x0B | kTabStop, AccessibleKind::kPushButton, 43},   // BS_OWNERDRAW
      {u"BUTTON", 0x02, AccessibleKind::kCheckButton, 44},             // BS_CHECKBOX, any case
      {u"button", 0x03 | kTabStop, AccessibleKind::kCheckButton, 44},  // BS_AUTOCHECKBOX
      {u"Button", 0x05, AccessibleKind::kCheckButton, 44},             // BS_3STATE
      {u"Button", 0x06, AccessibleKind::kCheckButton, 44},             // BS_AUTO3STATE
      {u"Button", 0x04, AccessibleKind::kRadioButton, 45},             // BS_RADIOBUTTON
      {u"Button", 0x09, AccessibleKind::kRadioButton, 45},             // BS_AUTORADIOBUTTON
      {u"Button", 0x07, AccessibleKind::kStandard, 0},                 // BS_GROUPBOX
      {u"Button", 0x0C, AccessibleKind::kStandard, 0},                 // BS_SPLITBUTTON
      {u"Static", 0x00, AccessibleKind::kStaticText, 41},              // SS_LEFT
      {u"Static", 0x01, AccessibleKind::kStaticText, 41},              // SS_CENTER
      {u"Static", 0x02 | 0x100, AccessibleKind::kStaticText, 41},      // SS_RIGHT | SS_NOTIFY
      {u"Static", 0x0B, AccessibleKind::kStaticText, 41},              // SS_SIMPLE
      {u"Static", 0x0C, AccessibleKind::kStaticText, 41},              // SS_LEFTNOWORDWRAP
      {u"Static", 0x04, AccessibleKind::kStandard, 0},                 // SS_BLACKRECT
      {u"Static", 0x0E | 0x800, AccessibleKind::kStandard, 0},         // SS_BITMAP | SS_REALSIZEIMAGE
      {u"Edit", 0x80, AccessibleKind::kText, 42},                      // ES_AUTOHSCROLL
      {u"Edit", 0x20, AccessibleKind::kText, 42},                      // ES_PASSWORD
      {u"ComboBox", 0x03, AccessibleKind::kStandard, 0},
      {u"Buttons", 0x00, AccessibleKind::kStandard, 0},
      {u"", 0x00, AccessibleKind::kStandard, 0},
  };
  for (const Case& test_case : cases) {
    // The trace shows only the style, which rows of different classes can share (0x00, for one),
    // so finding a failed row takes the expected kind as well.
    SCOPED_TRACE(::testing::Message() << "style 0x" << std::hex << test_case.style);
    const AccessibleKind kind = AccessibleKindOf(test_case.class_name, test_case.style);
    EXPECT_EQ(test_case.kind, kind);
    EXPECT_EQ(test_case.role, AccessibleRoleOf(kind));
  }
}

// The standard object's state is the starting point, and a kind replaces the bits that its own
// facts decide. A check box with style 0x08000003, check value 1 and a standard state of
// kFocusable loses kFocusable and gains unavailable and checked.
TEST(AccessibleControl, StateFromStyleAndCheck) {
  constexpr uint32_t kFocusable = kAccessibleStateFocusable;
  constexpr uint32_t kFocused = kAccessibleStateFocused;
  // Must pass through from the standard state, since none of the facts says whether the control is
  // hidden.
  constexpr uint32_t kInvisible = 0x8000;  // STATE_SYSTEM_INVISIBLE, the standard object's
  struct Case {
    const char* name;
    // In order: kind, style, check value (0 clear, 1 ticked, 2 indeterminate), held down, standard
    // state. The button type counts as a whole here too: 0x0B has its lowest bit set, yet only
    // 0x01 is expected to be the default button.
    AccessibleControlFacts facts;
    uint32_t state;
  } cases[] = {
      {"an enabled push button keeps the standard state",
       {AccessibleKind::kPushButton, 0x0B, 0, false, kFocusable | kFocused}, kFocusable | kFocused},
      {"a disabled one is unavailable, neither focusable nor focused",
       {AccessibleKind::kPushButton, 0x0B | kDisabled, 0, false, kFocusable | kFocused}, kAccessibleStateUnavailable},
      {"an enabled one the standard object calls unavailable is not",
       {AccessibleKind::kPushButton, 0x00, 0, false, kAccessibleStateUnavailable | kFocusable}, kFocusable},
      {"a push button held down is pressed",
       {AccessibleKind::kPushButton, 0x00, 0, true, kFocusable}, kFocusable | kAccessibleStatePressed},
      {"the default push button is the default",
       {AccessibleKind::kPushButton, 0x01, 0, false, kFocusable}, kFocusable | kAccessibleStateDefault},
      {"a clear check box",
       {AccessibleKind::kCheckButton, 0x03, 0, false, kFocusable}, kFocusable},
      {"a ticked check box is checked",
       {AccessibleKind::kCheckButton, 0x03, 1, false, kFocusable}, kFocusable | kAccessibleStateChecked},
      {"an indeterminate one is mixed",
       {AccessibleKind::kCheckButton, 0x06, 2, false, kFocusable}, kFocusable | kAccessibleStateMixed},
      {"a cleared one drops what the standard object said",
       {AccessibleKind::kCheckButton, 0x03, 0, false, kFocusable | kAccessibleStateChecked | kAccessibleStateMixed},
       kFocusable},
      {"a ticked, disabled check box",
       {AccessibleKind::kCheckButton, 0x03 | kDisabled, 1, false, kFocusable},
       kAccessibleStateUnavailable | kAccessibleStateChecked},
      {"a selected radio button is checked, never mixed",
       {AccessibleKind::kRadioButton, 0x09, 1, false, kFocusable}, kFocusable | kAccessibleStateChecked},
      {"a radio button knows no indeterminate state",
       {AccessibleKind::kRadioButton, 0x09, 2, false, kFocusable}, kFocusable},
      {"a password box is protected",
       {AccessibleKind::kText, 0x20 | 0x80, 0, false, kFocusable | kFocused},
       kFocusable | kFocused | kAccessibleStateProtected},
      {"a read-only box is read-only, not protected",
       {AccessibleKind::kText, 0x800, 0, false, kFocusable}, kFocusable | kAccessibleStateReadOnly},
      {"a plain box",
       {AccessibleKind::kText, 0x80, 0, false, kFocusable}, kFocusable},
      {"static text is read-only and never focusable, hidden as the standard object says",
       {AccessibleKind::kStaticText, 0x02, 0, false, kFocusable | kInvisible},
       kInvisible | kAccessibleStateReadOnly},
      {"a control of no kind of ours keeps the standard state as it is",
       {AccessibleKind::kStandard, kDisabled, 1, true, kFocusable | kAccessibleStateChecked},
       kFocusable | kAccessibleStateChecked},
  };
  for (const Case& test_case : cases) {
    // The whole mask is compared, so a stale bit fails just as a missing one does.
    EXPECT_EQ(test_case.state, AccessibleStateOf(test_case.facts)) << test_case.name;
  }
}

}  // namespace
