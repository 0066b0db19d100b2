// Compiled, never run: two resource ids of one kind that collide make a
// duplicate case label, which the compiler refuses.
#include "resources/resource.h"

namespace {

// The compiler compares only the labels listed here, so a new control id is covered once it is
// added to this switch. The return values carry no meaning.
[[maybe_unused]] int ControlIdsAreDistinct(int id) {
  switch (id) {
    // resource.h does not define this id, so its number is written out; a control defined as 1
    // would clash with it.
    case 1:  // IDOK, the start button
    case IDC_WEB_BANNER: case IDC_WEB_NEWS: case IDC_BUTTON_CLOSE: case IDC_COMBO_LANGUAGE:
    case IDC_PICTURE_CURRENT: case IDC_PICTURE_TOTAL: case IDC_EDIT_ID: case IDC_EDIT_PASSWORD:
    case IDC_STATIC_BITMAP: case IDC_STATIC_PATCH_MESSAGE: case IDC_STATIC_PASSWORD_LABEL:
    case IDC_STATIC_ID_LABEL: case IDC_CHECK_REMEMBER: case IDC_STATIC_CURRENT_PERCENT:
    case IDC_STATIC_TOTAL_PERCENT: case IDC_STATIC_STATUS: case IDC_STATIC_HOME: case IDC_STATIC_REGISTER:
    case IDC_STATIC_VERSION: case IDC_STATIC_VERSION_LABEL: case IDC_BUTTON_FACEBOOK:
    case IDC_BUTTON_TWITTER: case IDC_BUTTON_YOUTUBE: case IDC_BUTTON_HOME: case IDC_BUTTON_REGISTER:
    case IDC_BUTTON_FORUM: case IDC_STATIC_CURRENT_LABEL: case IDC_STATIC_TOTAL_LABEL:
    case IDC_STATIC_FORUM: case IDC_STATIC_FORGOT_PASSWORD: case IDC_STATIC_REMEMBER:
      return 1;
  }
  return 0;
}

// PNG and GIF ids share one switch, so a number may not repeat even across these two resource
// types.
[[maybe_unused]] int PictureIdsAreDistinct(int id) {
  switch (id) {
    case IDR_PNG_SKIN: case IDR_GIF_CLOSE: case IDR_GIF_START_READY: case IDR_GIF_HOME:
    case IDR_GIF_FACEBOOK: case IDR_GIF_TWITTER: case IDR_GIF_REGISTER: case IDR_GIF_START:
    case IDR_GIF_CURRENT_BAR: case IDR_GIF_TOTAL_BAR: case IDR_GIF_FORUM: case IDR_GIF_YOUTUBE:
      return 1;
  }
  return 0;
}

// Texts get a switch of their own because numbers may repeat between kinds: 180 is both
// IDS_LOGIN_INCORRECT_1 and IDR_GIF_START, and 181 is both IDS_LOGIN_UNKNOWN and
// IDD_LAYERED_DIALOG.
[[maybe_unused]] int StringIdsAreDistinct(int id) {
  switch (id) {
    case IDS_LOGIN_INCORRECT_2: case IDS_LOGIN_INCORRECT_1: case IDS_LOGIN_UNKNOWN:
    case IDS_LOGIN_INVALID_OTP_URL: case IDS_LOGIN_INPUT_MISSING: case IDS_LOGIN_ID_TOO_SHORT:
    case IDS_LOGIN_DATABASE: case IDS_LOGIN_NETWORK:
      return 1;
  }
  return 0;
}

[[maybe_unused]] int DialogIdsAreDistinct(int id) {
  switch (id) {
    case IDD_VERADOVAZEZEV_DIALOG: case IDD_LAYERED_DIALOG:
      return 1;
  }
  return 0;
}

}  // namespace
