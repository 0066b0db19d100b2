/*
 * Checks the arithmetic that turns a dialog template into pixels, with no window or real font
 * involved. The path runs from point size to font height, from measured text to base units, and
 * from base units to the client size and control rectangles. Small tables pin the rounding of each
 * step first. The launcher dialog's template then goes through the binary writer and reader, and
 * the parsed result is laid out with base units 6 and 13.
 */
#include "dialog/fixed_dpi_arithmetic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "dialog/template_control_match.h"

namespace {

using namespace fixed_dpi;

NameOrOrdinal Ordinal(uint16_t value) { return NameOrOrdinal::Ordinal(value); }
NameOrOrdinal Name(const std::u16string& text) { return NameOrOrdinal::Name(text); }

// Uses EXPECT because GoogleTest's ASSERT macros return without a value and so cannot stand in a
// function that returns one.
std::vector<uint8_t> Encode(const DialogTemplate& dialog) {
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(WriteDialogTemplate(dialog, bytes));
  return bytes;
}

// The size in pixels is points * dpi / 72, rounded to the nearest whole number and then negated.
// For 8 points at 96 DPI that is 768 / 72 = 10.67, so -11.
TEST(FixedDpiArithmetic, FontHeightIsNegativeRoundedPixelsOfThePointSize) {
  struct Case {
    int points;
    double dpi;
    int height;
  } cases[] = {
      {8, 96.0, -11},   // 10.67
      {8, 120.0, -13},  // 13.33
      {8, 144.0, -16},  // exactly 16
      {9, 96.0, -12},   // exactly 12
      {7, 96.0, -9},    // 9.33
      {11, 96.0, -15},  // 14.67
      {8, 72.0, -8},
      {0, 96.0, 0},
  };
  for (const Case& test_case : cases) {
    SCOPED_TRACE(testing::Message() << test_case.points << " points at " << test_case.dpi);
    EXPECT_EQ(FontHeightForPoints(test_case.points, test_case.dpi), test_case.height);
  }
}

TEST(FixedDpiArithmetic, LayoutFontTakesTheTemplatesWeightItalicAndFace) {
  DialogTemplate dialog;
  dialog.style = kDialogStyleSetFont;
  dialog.font.point_size = 9;
  dialog.font.weight = 700;
  dialog.font.italic = 1;
  dialog.font.face = u"Arial";
  const LayoutFontParameters parameters = LayoutFontFor(dialog, 96.0);
  EXPECT_EQ(parameters.height, -12);
  EXPECT_EQ(parameters.weight, 700);
  EXPECT_EQ(parameters.italic, 1);
  EXPECT_EQ(parameters.face, u"Arial");

  // A point size stored negative counts as its magnitude: -8 is 8 points.
  dialog.font.point_size = 0xFFF8;
  // 0xFFF8 is -8 as a signed 16-bit number. Taken as 65528 points it would give a height of -87371
  // instead.
  EXPECT_EQ(LayoutFontFor(dialog, 96.0).height, -11);

  // Without DS_SETFONT the template's font fields do not count: Tahoma, 8
  // points, weight 400, whatever they hold.
  dialog.style = 0;
  const LayoutFontParameters fallback = LayoutFontFor(dialog, 96.0);
  EXPECT_EQ(fallback.height, -11);
  EXPECT_EQ(fallback.weight, 400);
  EXPECT_EQ(fallback.italic, 0);
  EXPECT_EQ(fallback.face, u"Tahoma");
}

// The extent is divided by 26 and the result, plus one, by 2, dropping the fraction each time. One
// division by 52 would not do: 338 / 52 truncates to 6, while the two steps give 13 and then 7.
// The vertical unit is the font height unchanged.
TEST(FixedDpiArithmetic, BaseUnitsTruncateBothDivisions) {
  struct Case {
    int height;
    int extent;
    int horizontal;
  } cases[] = {
      {13, 312, 6},  // 312 / 26 = 12, (12 + 1) / 2 = 6
      {13, 337, 6},  // 12.96 truncates to 12
      {13, 338, 7},  // 13, (13 + 1) / 2 = 7
      {13, 311, 6},  // 11, (11 + 1) / 2 = 6
      {16, 390, 8},  // 15, 16 / 2 = 8
      {0, 0, 0},
  };
  for (const Case& test_case : cases) {
    SCOPED_TRACE(test_case.extent);
    const BaseUnits units = BaseUnitsFromMetrics(test_case.height, test_case.extent);
    EXPECT_EQ(units.horizontal, test_case.horizontal);
    EXPECT_EQ(units.vertical, test_case.height);
  }
  // The alphabet and its length are separate constants; this catches a change to one without the
  // other.
  EXPECT_EQ(std::strlen(kBaseUnitAlphabet), static_cast<size_t>(kBaseUnitAlphabetLength));
}

// A horizontal dialog unit is a quarter of the horizontal base unit and a vertical one an eighth
// of the vertical base unit. With 6 and 13 the factors are 1.5 and 1.625, so the same number of
// units gives different pixels across and down.
TEST(FixedDpiArithmetic, DialogUnitsRoundHalfUp) {
  const BaseUnits units{6, 13};
  struct Case {
    int dialog_units;
    int across;
    int down;
  } cases[] = {
      {0, 0, 0},
      {1, 2, 2},       // 1.5 and 1.625
      {4, 6, 7},       // 6 and 6.5: a half rounds up
      {12, 18, 20},    // 18 and 19.5
      {439, 659, 713}, // 658.5 and 713.375
      // Below zero the layout still adds one half and truncates toward zero.
      {-3, -4, -4},    // -4.5 and -4.875
  };
  for (const Case& test_case : cases) {
    SCOPED_TRACE(test_case.dialog_units);
    EXPECT_EQ(HorizontalPixels(test_case.dialog_units, units), test_case.across);
    EXPECT_EQ(VerticalPixels(test_case.dialog_units, units), test_case.down);
  }
}

TEST(FixedDpiArithmetic, PixelValuesStayWithinIntRange) {
  // Converting a double outside the range of int is undefined in C++, so such values have to be
  // clamped before the cast. NaN compares false with everything and needs its own answer, 0.
  EXPECT_EQ(RoundToPixels(1e300), std::numeric_limits<int>::max());
  EXPECT_EQ(RoundToPixels(-1e300), std::numeric_limits<int>::min());
  EXPECT_EQ(RoundToPixels(std::nan("")), 0);
  // The magnitude is clamped first and negated afterwards, which gives -max and not min. Negating
  // min itself would overflow.
  EXPECT_EQ(FontHeightForPoints(32768, 1e12), -std::numeric_limits<int>::max());
  // The product here is about 7e13, far too large for int arithmetic, and must still end at the
  // maximum after the division by 4.
  EXPECT_EQ(HorizontalPixels(32767, BaseUnits{std::numeric_limits<int>::max(), 0}), std::numeric_limits<int>::max());
}

TEST(FixedDpiArithmetic, ControlsWithStyleBit0x800KeepTheirOwnRect) {
  EXPECT_TRUE(KeepsOwnRect(0x5000080E));  // a bitmap static of real image size
  EXPECT_TRUE(KeepsOwnRect(0x00000800));
  EXPECT_FALSE(KeepsOwnRect(0x5000000E));
  // Has all bits below 0x800 set but not that one, so no neighbouring bit may trigger the rule.
  EXPECT_FALSE(KeepsOwnRect(0x500107FF));
}

// The launcher dialog's template: 533 x 439 dialog units, "MS Sans Serif"
// 8 points, and its controls in template order (position and size in dialog
// units).
struct LauncherControl {
  uint32_t id;
  uint16_t window_class;  // predefined class ordinal; 0 for the browser control
  uint32_t style;
  int16_t x, y, cx, cy;
};

constexpr uint16_t kButton = 0x80;
constexpr uint16_t kEdit = 0x81;
constexpr uint16_t kStatic = 0x82;
constexpr uint16_t kComboBox = 0x85;
// A marker within this table only; LauncherTemplate replaces it with a class name.
constexpr uint16_t kBrowser = 0;

// The order matters: the matching test builds its child list from this table and expects item i to
// find child i. The ids are distinct, which lets the tests look up a control by id alone.
const LauncherControl kLauncherControls[] = {
    {1016, kEdit, 0x50010080, 443, 318, 78, 12},
    {1017, kEdit, 0x500100A0, 443, 331, 78, 12},
    {1010, kStatic, 0x50000004, 226, 380, 174, 7},
    {1000, kBrowser, 0x50010000, 126, 123, 394, 113},
    {1011, kStatic, 0x50000004, 226, 395, 176, 7},
    {1019, kStatic, 0x5000080E, 0, 0, 15, 13},
    {1, kButton, 0x5000000B, 430, 364, 50, 14},
    {1007, kButton, 0x5000000B, 511, 100, 9, 14},
    {1008, kComboBox, 0x50200003, 430, 100, 69, 30},
    {1023, kStatic, 0x50000000, 387, 320, 51, 8},
    {1022, kStatic, 0x50000000, 387, 333, 51, 8},
    {1021, kStatic, 0x50000000, 183, 367, 237, 8},
    {1025, kButton, 0x50010003, 443, 345, 8, 8},
    {1051, kStatic, 0x50000000, 185, 379, 37, 8},
    {1052, kStatic, 0x50000000, 185, 394, 25, 8},
    {1034, kStatic, 0x50000002, 403, 380, 20, 8},
    {1035, kStatic, 0x50000002, 403, 395, 20, 8},
    {1036, kStatic, 0x50000002, 402, 308, 116, 9},
    {1037, kStatic, 0x50000001, 224, 348, 33, 8},
    {1038, kStatic, 0x50000001, 308, 348, 46, 8},
    {1042, kStatic, 0x50000000, 280, 414, 53, 8},
    {1043, kStatic, 0x50000000, 227, 414, 38, 8},
    {1045, kButton, 0x5001000B, 364, 98, 14, 14},
    {1046, kButton, 0x5001000B, 383, 98, 14, 14},
    {1047, kButton, 0x5001000B, 402, 98, 14, 14},
    {1048, kButton, 0x5001000B, 223, 316, 14, 14},
    {1049, kButton, 0x5001000B, 314, 316, 14, 14},
    {1050, kButton, 0x5001000B, 269, 316, 14, 14},
    {1053, kStatic, 0x50000001, 270, 348, 33, 8},
    {1054, kStatic, 0x50000102, 434, 355, 87, 9},
    {1001, kBrowser, 0x50010000, 126, 241, 394, 66},
    {1056, kStatic, 0x50000000, 454, 345, 64, 8},
};

// Fills the template structure from the table above, leaving the byte layout to the writer.
DialogTemplate LauncherTemplate() {
  DialogTemplate dialog;
  dialog.form = DialogTemplateForm::kExtended;
  dialog.extended_style = 0x00040000;  // WS_EX_APPWINDOW
  dialog.style = 0x90000040;           // WS_POPUP | WS_VISIBLE | DS_SETFONT
  dialog.cx = 533;
  dialog.cy = 439;
  dialog.font.point_size = 8;
  dialog.font.weight = 0;
  dialog.font.charset = 1;
  dialog.font.face = u"MS Sans Serif";
  for (const LauncherControl& control : kLauncherControls) {
    DialogItemTemplate item;
    item.style = control.style;
    item.x = control.x;
    item.y = control.y;
    item.cx = control.cx;
    item.cy = control.cy;
    item.id = control.id;
    item.window_class = control.window_class == kBrowser ? Name(u"{8856F961-340A-11D0-A96B-00C04FD705A2}")
                                                         : Ordinal(control.window_class);
    item.title = Name(control.id == 1 ? u"OK" : u"");
    dialog.items.push_back(item);
  }
  return dialog;
}

TEST(FixedDpiArithmetic, LauncherDialogBecomes800By713WithBaseUnits6And13) {
  // Encoding and reading back means the layout works on parsed values, as it would with a template
  // from a resource.
  const std::vector<uint8_t> bytes = Encode(LauncherTemplate());
  DialogTemplate dialog;
  ASSERT_TRUE(ReadDialogTemplate(bytes.data(), bytes.size(), dialog));

  // "MS Sans Serif" 8 at 96 DPI: height 13, 52 letters 312 pixels wide.
  const BaseUnits units = BaseUnitsFromMetrics(13, 312);
  // 533 * 6 / 4 = 799.5 rounds up to 800, and 439 * 13 / 8 = 713.375 rounds down to 713.
  const PixelSize client = ClientSizeFor(dialog, units);
  EXPECT_EQ(client.width, 800);
  EXPECT_EQ(client.height, 713);
  EXPECT_EQ(LayoutFontFor(dialog, 96.0).height, -11);
}

TEST(FixedDpiArithmetic, LauncherControlsLandOnTheirPixels) {
  const std::vector<uint8_t> bytes = Encode(LauncherTemplate());
  DialogTemplate dialog;
  ASSERT_TRUE(ReadDialogTemplate(bytes.data(), bytes.size(), dialog));
  ASSERT_EQ(dialog.items.size(), 32u);
  const BaseUnits units{6, 13};

  // The dialog's children come in template order: every item finds its own.
  std::vector<uint32_t> child_ids;
  for (const LauncherControl& control : kLauncherControls) child_ids.push_back(control.id);
  // Each entry is the index of the child that belongs to the item at the same position.
  const std::vector<int> matches = MatchItemsToChildren(dialog.items, child_ids);
  for (size_t i = 0; i < matches.size(); ++i) EXPECT_EQ(matches[i], static_cast<int>(i));

  // Position and size are rounded separately; the size is not the difference of two rounded edges.
  // For 1007, x 766.5 becomes 767 and width 13.5 becomes 14, ending at 781, although the unrounded
  // right edge is 780.
  struct Expected {
    uint32_t id;
    PixelRect rect;
  } expected[] = {
      {1016, {665, 517, 117, 20}},   // 664.5, 516.75, 117, 19.5
      {1000, {189, 200, 591, 184}},  // 189, 199.875, 591, 183.625
      {1007, {767, 163, 14, 23}},    // 766.5, 162.5, 13.5, 22.75
      {1036, {603, 501, 174, 15}},   // 603, 500.5, 174, 14.625
      {1056, {681, 561, 96, 13}},    // 681, 560.625, 96, 13
  };
  for (const Expected& want : expected) {
    SCOPED_TRACE(want.id);
    const DialogItemTemplate* item = nullptr;
    for (const DialogItemTemplate& candidate : dialog.items) {
      if (candidate.id == want.id) item = &candidate;
    }
    // Stops the test before the pointer is dereferenced if the id was not among the parsed items.
    ASSERT_NE(item, nullptr);
    const PixelRect rect = ItemRectFor(*item, units);
    EXPECT_EQ(rect.x, want.rect.x);
    EXPECT_EQ(rect.y, want.rect.y);
    EXPECT_EQ(rect.width, want.rect.width);
    EXPECT_EQ(rect.height, want.rect.height);
  }

  // Only the picture static 1019 keeps its own place.
  std::vector<uint32_t> keeping;
  for (const DialogItemTemplate& item : dialog.items) {
    // Collecting ids instead of counting makes a failure name the control that wrongly kept or
    // lost its place.
    if (KeepsOwnRect(item.style)) keeping.push_back(item.id);
  }
  EXPECT_EQ(keeping, std::vector<uint32_t>{1019});
}

}  // namespace
