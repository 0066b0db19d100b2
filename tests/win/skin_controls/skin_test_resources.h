// Pictures of the skin control tests, compiled into the Windows test
// executable under the custom type "GIF", as the launcher keeps its strips.
// The ids stay clear of the launcher's own resource ids.
#pragma once

// 92 x 23, four frames of 23 x 23 (red, green, amber, grey), each with a
// 4 x 4 block of pure blue, RGB(0, 0, 255), at its top-left corner.
#define IDR_TEST_CLOSE_STRIP 7165
// 102 x 10: four frames of 25 (red, green, amber, grey) and two yellow
// columns at the right edge that no frame shows.
#define IDR_TEST_STRIP_102 7102
// A 24-bit BMP file, 16 x 4: four frames of 4 (red, green, amber, grey).
#define IDR_TEST_BMP_STRIP 7016
// No resource of type "GIF" has this id.
#define IDR_TEST_MISSING 7999
