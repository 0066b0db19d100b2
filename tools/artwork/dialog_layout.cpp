/*
 * Turns the dialog's layout into skin pixels. DialogItems holds the rows in dialog units,
 * DialogControls converts them once and keeps the rectangles, and ControlRect searches those by
 * id. The rows are a hand-kept copy of the template, so a control moved there has to be moved here
 * too.
 */
#include "dialog_layout.h"

#include "dialog/fixed_dpi_arithmetic.h"

namespace artwork {
namespace {

// A dialog unit is a quarter of the base width across and an eighth of the base height down, so
// the start button's x of 430 becomes 430 * 6 / 4 = 645 pixels.
constexpr fixed_dpi::BaseUnits kUnitsAt96Dpi{6, 13};

}  // namespace

const std::vector<DialogItem>& DialogItems() {
  // Picture buttons take one frame of their strip; the progress controls take
  // the size of their animation.
  static const std::vector<DialogItem> items = {
      {IDC_EDIT_ID, "login id", 443, 318, 78, 12, 0, 0},
      {IDC_EDIT_PASSWORD, "password", 443, 331, 78, 12, 0, 0},
      {IDC_PICTURE_CURRENT, "current bar", 226, 380, 174, 7, 263, 12},
      {IDC_WEB_BANNER, "banner page", 126, 123, 394, 113, 0, 0},
      {IDC_PICTURE_TOTAL, "total bar", 226, 395, 176, 7, 263, 12},
      {kStartButton, "start", 430, 364, 50, 14, 140, 72},
      {IDC_BUTTON_CLOSE, "close", 511, 100, 9, 14, 23, 23},
      {IDC_COMBO_LANGUAGE, "language", 430, 100, 69, 30, 0, 0},
      {IDC_STATIC_ID_LABEL, "LOGIN ID", 387, 320, 51, 8, 0, 0},
      {IDC_STATIC_PASSWORD_LABEL, "PASSWORD", 387, 333, 51, 8, 0, 0},
      {IDC_STATIC_PATCH_MESSAGE, "patch message", 183, 367, 237, 8, 0, 0},
      {IDC_CHECK_REMEMBER, "remember", 443, 345, 8, 8, 0, 0},
      {IDC_STATIC_CURRENT_LABEL, "CURRENT", 185, 379, 37, 8, 0, 0},
      {IDC_STATIC_TOTAL_LABEL, "TOTAL", 185, 394, 25, 8, 0, 0},
      {IDC_STATIC_CURRENT_PERCENT, "current %", 403, 380, 20, 8, 0, 0},
      {IDC_STATIC_TOTAL_PERCENT, "total %", 403, 395, 20, 8, 0, 0},
      {IDC_STATIC_STATUS, "status", 402, 308, 116, 9, 0, 0},
      {IDC_STATIC_HOME, "Home", 224, 348, 33, 8, 0, 0},
      {IDC_STATIC_REGISTER, "Register", 308, 348, 46, 8, 0, 0},
      {IDC_STATIC_VERSION, "version", 280, 414, 53, 8, 0, 0},
      {IDC_STATIC_VERSION_LABEL, "VERSION", 227, 414, 38, 8, 0, 0},
      {IDC_BUTTON_FACEBOOK, "facebook", 364, 98, 14, 14, 26, 27},
      {IDC_BUTTON_TWITTER, "twitter", 383, 98, 14, 14, 26, 27},
      {IDC_BUTTON_YOUTUBE, "youtube", 402, 98, 14, 14, 26, 27},
      {IDC_BUTTON_HOME, "home", 223, 316, 14, 14, 52, 52},
      {IDC_BUTTON_REGISTER, "register", 314, 316, 14, 14, 52, 52},
      {IDC_BUTTON_FORUM, "forum", 269, 316, 14, 14, 52, 52},
      {IDC_STATIC_FORUM, "Forum", 270, 348, 33, 8, 0, 0},
      {IDC_STATIC_FORGOT_PASSWORD, "forgot password", 434, 355, 87, 9, 0, 0},
      {IDC_WEB_NEWS, "news page", 126, 241, 394, 66, 0, 0},
      {IDC_STATIC_REMEMBER, "REMEMBER ME", 454, 345, 64, 8, 0, 0},
  };
  return items;
}

const std::vector<ControlPlace>& DialogControls() {
  // Filled on the first call and then shared, so the returned reference stays valid for the rest
  // of the run.
  static const std::vector<ControlPlace> places = [] {
    std::vector<ControlPlace> result;
    for (const DialogItem& item : DialogItems()) {
      int left = fixed_dpi::HorizontalPixels(item.x, kUnitsAt96Dpi);
      int top = fixed_dpi::VerticalPixels(item.y, kUnitsAt96Dpi);
      // A picture size replaces only the extent, while the corner still comes from the template.
      // The start button's 50 units would give 75 pixels, but its frame makes it 140 wide. Both
      // progress bars end up 263 wide although their template widths differ.
      int width = item.picture_w ? item.picture_w : fixed_dpi::HorizontalPixels(item.cx, kUnitsAt96Dpi);
      int height = item.picture_h ? item.picture_h : fixed_dpi::VerticalPixels(item.cy, kUnitsAt96Dpi);
      // Right and bottom lie one past the last pixel, as the canvas loops expect.
      result.push_back({item.id, item.name, {left, top, left + width, top + height}});
    }
    return result;
  }();
  return places;
}

Rect ControlRect(int id) {
  // The first match wins, so ids in the table have to be unique.
  for (const ControlPlace& place : DialogControls()) {
    if (place.id == id) return place.pixels;
  }
  return {};
}

}  // namespace artwork
