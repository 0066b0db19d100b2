// The arithmetic of the fixed-DPI layout. The launcher's controls must sit on
// a skin image of fixed pixel size whatever the system's DPI setting, so the
// dialog is laid out again from its template with a font sized for 96 DPI:
// the base units are measured with that font, and the dialog units of the
// template become the same pixels at any DPI.
//
// Intended use by the Win32 half (CFixedDpiLayout::Apply), which makes only
// the window calls:
//   1. ReadDialogTemplate on the locked resource's bytes.
//   2. LayoutFontFor(template, dpi): CreateFontW with its height,
//      weight, italic flag and face (other parameters 0 or default).
//   3. On the dialog's paint DC with that font selected: GetTextMetrics and
//      GetTextExtentPoint32A over kBaseUnitAlphabet, then
//      BaseUnitsFromMetrics(tmHeight, extent.cx).
//   4. ClientSizeFor(template, units): the client rectangle's right and
//      bottom are left + width and top + height; then ClientToScreen,
//      AdjustWindowRectEx(style, HasMenu(), extended_style) and MoveWindow.
//   5. The dialog's direct children in Z order, matched to the items with
//      MatchItemsToChildren (dialog/template_control_match.h); each matched
//      control is moved to ItemRectFor(item, units) unless
//      KeepsOwnRect(its window style), and gets the layout font either way.
// Restore matches the items the same way and hands the previous font back.
#pragma once

#include <string>

#include "base/dialog_template.h"

namespace fixed_dpi {

// The 52 letters whose extent gives the average character width (measured
// with the 8-bit text functions).
constexpr char kBaseUnitAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr int kBaseUnitAlphabetLength = 52;

// Window style bit 0x800 (SS_REALSIZEIMAGE on a picture static): the control
// keeps its own position and size. The bit is tested whatever the control's
// class.
constexpr uint32_t kKeepsOwnRectStyle = 0x800;

struct BaseUnits {
  int horizontal = 0;
  int vertical = 0;
};

struct PixelSize {
  int width = 0;
  int height = 0;
};

struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// The font a template without DS_SETFONT is laid out with.
constexpr int kDefaultLayoutPointSize = 8;
constexpr int kDefaultLayoutWeight = 400;
constexpr char16_t kDefaultLayoutFace[] = u"Tahoma";

// The layout font's description; the character set is always the default.
struct LayoutFontParameters {
  int height = 0;  // negative: a character height in pixels
  int weight = 0;
  int italic = 0;
  std::u16string face;
};

// The pixel value trunc(value + 0.5), held within int's range (0 for NaN).
// For values >= 0 this is rounding half up, as MulDiv rounds.
int RoundToPixels(double value);

// -trunc(points * dpi / 72 + 0.5): 8 points at 96 DPI give -11.
int FontHeightForPoints(int point_size, double dpi);

// The template's font (its point size's magnitude, its weight, italic flag
// and face) at `dpi`; Tahoma 8 points, weight 400, without DS_SETFONT.
LayoutFontParameters LayoutFontFor(const DialogTemplate& dialog, double dpi);

// Vertical unit: the text-metric height. Horizontal unit: (extent / 26 + 1) / 2
// on integers, `alphabet_extent` being the width of kBaseUnitAlphabet.
BaseUnits BaseUnitsFromMetrics(int text_metric_height, int alphabet_extent);

// Dialog units to pixels: trunc(units * horizontal * 0.25 + 0.5) across and
// trunc(units * vertical * 0.125 + 0.5) down.
int HorizontalPixels(int dialog_units, BaseUnits units);
int VerticalPixels(int dialog_units, BaseUnits units);

// The dialog's client area for the template's cx and cy.
PixelSize ClientSizeFor(const DialogTemplate& dialog, BaseUnits units);

// An item's place in its dialog's client area.
PixelRect ItemRectFor(const DialogItemTemplate& item, BaseUnits units);

bool KeepsOwnRect(uint32_t window_style);

}  // namespace fixed_dpi
