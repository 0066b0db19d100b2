/*
 * Converts a template's dialog units to pixels by way of base units measured from a font. Control
 * runs in two halves: LayoutFontFor describes the font, the caller measures it, and
 * BaseUnitsFromMetrics turns the measurements into the units that ClientSizeFor and ItemRectFor
 * scale by. The functions share no state, and their floating-point results all pass through
 * RoundToPixels, so positions, sizes and font heights round alike.
 */
#include "dialog/fixed_dpi_arithmetic.h"

#include <cmath>
#include <limits>

namespace fixed_dpi {

int RoundToPixels(double value) {
  // The cast drops the fraction toward zero, so 10.5 gives 11 while -3.0 becomes -2.5 and then -2.
  const double rounded = std::trunc(value + 0.5);
  // Converting a double outside int's range is undefined; a hostile template
  // or DPI must not get there.
  if (std::isnan(rounded)) return 0;
  if (rounded >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (rounded <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(rounded);
}

int FontHeightForPoints(int point_size, double dpi) {
  const int magnitude = RoundToPixels(point_size * dpi / 72.0);
  // Negating INT_MIN is undefined; such a height is meaningless anyway.
  return magnitude == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -magnitude;
}

LayoutFontParameters LayoutFontFor(const DialogTemplate& dialog, double dpi) {
  LayoutFontParameters parameters;
  if (!dialog.HasFont()) {
    parameters.height = FontHeightForPoints(kDefaultLayoutPointSize, dpi);
    parameters.weight = kDefaultLayoutWeight;
    parameters.face = kDefaultLayoutFace;
    return parameters;
  }
  parameters.height = FontHeightForPoints(PointSizeMagnitude(dialog.font.point_size), dpi);
  parameters.weight = dialog.font.weight;
  parameters.italic = dialog.font.italic;
  parameters.face = dialog.font.face;
  return parameters;
}

BaseUnits BaseUnitsFromMetrics(int text_metric_height, int alphabet_extent) {
  BaseUnits units;
  units.vertical = text_metric_height;
  // Both divisions drop the remainder: an extent of 338 gives 13 per letter pair, then (13 + 1) /
  // 2 = 7, the 6.5 average rounded up.
  units.horizontal = (alphabet_extent / 26 + 1) / 2;
  return units;
}

int HorizontalPixels(int dialog_units, BaseUnits units) {
  return RoundToPixels(dialog_units * static_cast<double>(units.horizontal) * 0.25);
}

int VerticalPixels(int dialog_units, BaseUnits units) {
  return RoundToPixels(dialog_units * static_cast<double>(units.vertical) * 0.125);
}

PixelSize ClientSizeFor(const DialogTemplate& dialog, BaseUnits units) {
  return PixelSize{HorizontalPixels(dialog.cx, units), VerticalPixels(dialog.cy, units)};
}

PixelRect ItemRectFor(const DialogItemTemplate& item, BaseUnits units) {
  // Each value is rounded by itself, not the right and bottom edges: with a horizontal unit of 6,
  // x = 1 and cx = 1 each give 2 pixels.
  return PixelRect{HorizontalPixels(item.x, units), VerticalPixels(item.y, units), HorizontalPixels(item.cx, units),
                   VerticalPixels(item.cy, units)};
}

bool KeepsOwnRect(uint32_t window_style) { return (window_style & kKeepsOwnRectStyle) != 0; }

}  // namespace fixed_dpi
