#include "base/accessible_control.h"

namespace {

// winuser.h's styles.
constexpr uint32_t kDisabled = 0x08000000;      // WS_DISABLED
constexpr uint32_t kButtonTypeMask = 0x0F;      // BS_TYPEMASK
constexpr uint32_t kPushButton = 0x00;          // BS_PUSHBUTTON
constexpr uint32_t kDefaultPushButton = 0x01;   // BS_DEFPUSHBUTTON
constexpr uint32_t kCheckBox = 0x02;            // BS_CHECKBOX
constexpr uint32_t kAutoCheckBox = 0x03;        // BS_AUTOCHECKBOX
constexpr uint32_t kRadioButton = 0x04;         // BS_RADIOBUTTON
constexpr uint32_t kThreeState = 0x05;          // BS_3STATE
constexpr uint32_t kAutoThreeState = 0x06;      // BS_AUTO3STATE
constexpr uint32_t kAutoRadioButton = 0x09;     // BS_AUTORADIOBUTTON
constexpr uint32_t kOwnerDrawButton = 0x0B;     // BS_OWNERDRAW
constexpr uint32_t kStaticTypeMask = 0x1F;      // SS_TYPEMASK
constexpr uint32_t kStaticLeft = 0x00;          // SS_LEFT
constexpr uint32_t kStaticCenter = 0x01;        // SS_CENTER
constexpr uint32_t kStaticRight = 0x02;         // SS_RIGHT
constexpr uint32_t kStaticSimple = 0x0B;        // SS_SIMPLE
constexpr uint32_t kStaticLeftNoWrap = 0x0C;    // SS_LEFTNOWORDWRAP
constexpr uint32_t kEditPassword = 0x0020;      // ES_PASSWORD
constexpr uint32_t kEditReadOnly = 0x0800;      // ES_READONLY
constexpr int kChecked = 1;                     // BST_CHECKED
constexpr int kIndeterminate = 2;               // BST_INDETERMINATE

char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

bool SameClass(std::u16string_view name, std::u16string_view lower_case) {
  if (name.size() != lower_case.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (Lower(name[i]) != lower_case[i]) return false;
  }
  return true;
}

AccessibleKind ButtonKind(uint32_t style) {
  switch (style & kButtonTypeMask) {
    case kPushButton:
    case kDefaultPushButton:
    case kOwnerDrawButton: return AccessibleKind::kPushButton;
    case kCheckBox:
    case kAutoCheckBox:
    case kThreeState:
    case kAutoThreeState: return AccessibleKind::kCheckButton;
    case kRadioButton:
    case kAutoRadioButton: return AccessibleKind::kRadioButton;
    default: return AccessibleKind::kStandard;  // group boxes, split buttons, command links
  }
}

AccessibleKind StaticKind(uint32_t style) {
  switch (style & kStaticTypeMask) {
    case kStaticLeft:
    case kStaticCenter:
    case kStaticRight:
    case kStaticSimple:
    case kStaticLeftNoWrap: return AccessibleKind::kStaticText;
    default: return AccessibleKind::kStandard;  // pictures, rectangles, frames, owner-drawn
  }
}

}  // namespace

AccessibleKind AccessibleKindOf(std::u16string_view class_name, uint32_t style) {
  if (SameClass(class_name, u"button")) return ButtonKind(style);
  if (SameClass(class_name, u"static")) return StaticKind(style);
  if (SameClass(class_name, u"edit")) return AccessibleKind::kText;
  return AccessibleKind::kStandard;
}

int32_t AccessibleRoleOf(AccessibleKind kind) {
  switch (kind) {
    case AccessibleKind::kPushButton: return kAccessibleRolePushButton;
    case AccessibleKind::kCheckButton: return kAccessibleRoleCheckButton;
    case AccessibleKind::kRadioButton: return kAccessibleRoleRadioButton;
    case AccessibleKind::kStaticText: return kAccessibleRoleStaticText;
    case AccessibleKind::kText: return kAccessibleRoleText;
    case AccessibleKind::kStandard: break;
  }
  return 0;
}

uint32_t AccessibleStateOf(const AccessibleControlFacts& facts) {
  uint32_t state = facts.standard_state;
  if (facts.kind == AccessibleKind::kStandard) return state;
  if ((facts.style & kDisabled) != 0) {
    state = (state | kAccessibleStateUnavailable) & ~(kAccessibleStateFocusable | kAccessibleStateFocused);
  } else {
    state &= ~kAccessibleStateUnavailable;
  }
  switch (facts.kind) {
    case AccessibleKind::kCheckButton:
    case AccessibleKind::kRadioButton:
      state &= ~(kAccessibleStateChecked | kAccessibleStateMixed);
      if (facts.check_state == kChecked) state |= kAccessibleStateChecked;
      if (facts.check_state == kIndeterminate && facts.kind == AccessibleKind::kCheckButton) {
        state |= kAccessibleStateMixed;
      }
      break;
    case AccessibleKind::kPushButton:
      if (facts.pushed) state |= kAccessibleStatePressed;
      if ((facts.style & kButtonTypeMask) == kDefaultPushButton) state |= kAccessibleStateDefault;
      break;
    case AccessibleKind::kText:
      if ((facts.style & kEditPassword) != 0) state |= kAccessibleStateProtected;
      if ((facts.style & kEditReadOnly) != 0) state |= kAccessibleStateReadOnly;
      break;
    case AccessibleKind::kStaticText:
      // A static never takes the focus, whatever the standard object says
      // (Wine's calls every enabled window focusable).
      state = (state | kAccessibleStateReadOnly) & ~(kAccessibleStateFocusable | kAccessibleStateFocused);
      break;
    case AccessibleKind::kStandard: break;
  }
  return state;
}
