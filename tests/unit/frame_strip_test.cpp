/*
 * Checks how one of four frames lying side by side in a pixel strip is chosen, located and copied
 * onto a target around a key colour. The drawing tests build a strip in memory, draw a single
 * frame into a small target and read the target's bytes back. Strips from NumberedStrip carry
 * their column number in the pixels, so ColumnOf tells from a target pixel which source column
 * landed there. The rule that turns a button's state into a frame is checked on its own, without
 * pixels.
 */
#include "skin/frame_strip.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using Pixel = std::array<uint8_t, 4>;

// A one-row strip whose every pixel names its column: blue and green hold the
// column number, red is 7, the fourth byte 0xEE.
std::vector<uint8_t> NumberedStrip(int width) {
  std::vector<uint8_t> strip;
  for (int x = 0; x < width; ++x) {
    // Column 420 is stored as blue 164 and green 1, since 420 = 256 + 164. The fixed red of 7
    // keeps these pixels from ever matching the key 0xFF00FF, whose red is 255.
    strip.insert(strip.end(), {static_cast<uint8_t>(x & 0xFF), static_cast<uint8_t>(x >> 8), 7, 0xEE});
  }
  return strip;
}

int ColumnOf(const uint8_t* pixel) { return pixel[0] | (pixel[1] << 8); }

// The result points into the vector, which must outlive it and not be resized meanwhile. The
// stride of width * 4 means rows without padding.
skin::ConstPixelRows StripRows(const std::vector<uint8_t>& pixels, int width, int height) {
  return {pixels.data(), width, height, width * 4};
}

skin::PixelRows TargetRows(std::vector<uint8_t>& pixels, int width, int height) {
  return {pixels.data(), width, height, width * 4};
}

// The division drops the remainder: 102 / 4 gives 25, and a strip of 3 pixels has frames of width
// 0.
TEST(FrameStrip, FrameWidthIsAQuarterOfTheStripTruncated) {
  const std::vector<std::array<int, 2>> cases = {
      {560, 140}, {92, 23}, {104, 26}, {208, 52}, {102, 25}, {3, 0}, {0, 0}};
  for (const auto& [strip, frame] : cases) {
    EXPECT_EQ(skin::StripFrameWidth(strip), frame) << strip;
  }
}

TEST(FrameStrip, FrameThreeOfA560PixelStripTakesColumns420To559) {
  const std::vector<uint8_t> strip = NumberedStrip(560);
  std::vector<uint8_t> target(140 * 4, 0);
  ASSERT_TRUE(skin::DrawKeyedFrame(StripRows(strip, 560, 1), 3, 0xFF00FF, TargetRows(target, 140, 1)));
  EXPECT_EQ(skin::FrameSourceLeft(140, 3), 420);
  for (int x = 0; x < 140; ++x) {
    EXPECT_EQ(ColumnOf(&target[x * 4]), 420 + x) << x;
  }
}

// Frames are 25 wide, so frame 3 covers columns 75 to 99 and columns 100 and 101 belong to no
// frame.
TEST(FrameStrip, A102PixelStripNeverShowsItsLastTwoColumns) {
  const std::vector<uint8_t> strip = NumberedStrip(102);
  const std::vector<std::array<int, 2>> first_columns = {{0, 0}, {1, 25}, {2, 50}, {3, 75}};
  for (const auto& [frame, first] : first_columns) {
    SCOPED_TRACE(frame);
    // Wider than a frame: the columns past 25 must stay as they were.
    std::vector<uint8_t> target(30 * 4, 0x11);
    ASSERT_TRUE(skin::DrawKeyedFrame(StripRows(strip, 102, 1), frame, 0xFF00FF, TargetRows(target, 30, 1)));
    EXPECT_EQ(ColumnOf(&target[0]), first);
    EXPECT_EQ(ColumnOf(&target[24 * 4]), first + 24);
    EXPECT_EQ((Pixel{target[25 * 4], target[25 * 4 + 1], target[25 * 4 + 2], target[25 * 4 + 3]}),
              (Pixel{0x11, 0x11, 0x11, 0x11}));
  }
}

struct FrameChoiceCase {
  int32_t disabled_look;
  bool selected;
  bool hover;
  skin::ButtonFrame frame;
};

TEST(FrameStrip, NotAvailableWinsOverPressedOverHoverOverNormal) {
  const std::vector<FrameChoiceCase> cases = {
      {0, false, false, skin::kButtonFrameNormal},
      {0, false, true, skin::kButtonFrameHover},
      {0, true, false, skin::kButtonFramePressed},
      {0, true, true, skin::kButtonFramePressed},
      {1, false, false, skin::kButtonFrameNotAvailable},
      {1, false, true, skin::kButtonFrameNotAvailable},
      {1, true, true, skin::kButtonFrameNotAvailable},
      // Only exactly 1 selects the not-available look.
      {2, false, false, skin::kButtonFrameNormal},
      {-1, true, false, skin::kButtonFramePressed},
  };
  for (const FrameChoiceCase& c : cases) {
    EXPECT_EQ(skin::ChooseButtonFrame(c.disabled_look, c.selected, c.hover), c.frame)
        << c.disabled_look << " " << c.selected << " " << c.hover;
  }
}

// The key and the pixel list their channels in opposite order: key 0xFF0000 has 0xFF in its blue
// byte and matches a pixel starting 255, 0, 0.
struct KeyCase {
  const char* name;
  uint32_t key;        // 0x00BBGGRR
  Pixel frame_pixel;   // blue, green, red, fourth byte
  bool keeps_background;
};

TEST(FrameStrip, OnlyAnExactKeyPixelKeepsTheBackground) {
  const Pixel background = {0x40, 0x50, 0x60, 0x70};
  const std::vector<KeyCase> cases = {
      {"blue key, exact", 0xFF0000, {255, 0, 0, 0}, true},
      {"blue key, fourth byte differs", 0xFF0000, {255, 0, 0, 0x99}, true},
      {"blue key, blue one less", 0xFF0000, {254, 0, 0, 0}, false},
      {"blue key, green one more", 0xFF0000, {255, 1, 0, 0}, false},
      {"blue key, red one more", 0xFF0000, {255, 0, 1, 0}, false},
      {"magenta key, exact", 0xFF00FF, {255, 0, 255, 0}, true},
      {"magenta key, red one less", 0xFF00FF, {255, 0, 254, 0}, false},
      {"magenta key, plain blue", 0xFF00FF, {255, 0, 0, 0}, false},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Four one-pixel frames; frame 2 holds the pixel under test.
    std::vector<uint8_t> strip(4 * 4, 0x33);
    // A 4-pixel strip has frames one pixel wide, so frame 2 starts at byte 2 * 4 = 8.
    std::copy(c.frame_pixel.begin(), c.frame_pixel.end(), strip.begin() + 2 * 4);
    std::vector<uint8_t> target(background.begin(), background.end());
    ASSERT_TRUE(skin::DrawKeyedFrame(StripRows(strip, 4, 1), 2, c.key, TargetRows(target, 1, 1)));
    const Pixel result = {target[0], target[1], target[2], target[3]};
    // On a match the background stays whole, its fourth byte 0x70 included. Otherwise the frame's
    // four bytes replace it, so a fourth byte of 0 is copied too.
    EXPECT_EQ(result, c.keeps_background ? background : c.frame_pixel);
  }
}

TEST(FrameStrip, ClipsToATargetSmallerThanTheFrame) {
  // Two rows of a 40-pixel strip (frames of 10) onto a 3 x 1 target.
  std::vector<uint8_t> strip = NumberedStrip(40);
  const std::vector<uint8_t> second_row = NumberedStrip(40);
  strip.insert(strip.end(), second_row.begin(), second_row.end());
  std::vector<uint8_t> target(3 * 4, 0);
  // Frame 1 starts at column 10, and only columns 10 to 12 of the first row fit. The target has
  // exactly 12 bytes, so a further pixel or row would be written past its end.
  ASSERT_TRUE(skin::DrawKeyedFrame(StripRows(strip, 40, 2), 1, 0xFF00FF, TargetRows(target, 3, 1)));
  EXPECT_EQ(ColumnOf(&target[0]), 10);
  EXPECT_EQ(ColumnOf(&target[8]), 12);
}

TEST(FrameStrip, HonoursStridesWiderThanTheRows) {
  // A 4-pixel strip in rows of 20 bytes, onto a target in rows of 8 bytes.
  std::vector<uint8_t> strip(2 * 20, 0);
  for (int y = 0; y < 2; ++y) {
    // Only the blue byte is set, to 10 * y + x. Frame 3 therefore yields 3 and 13; stepping 16
    // bytes per source row instead of 20 would read 12 for the second row.
    for (int x = 0; x < 4; ++x) strip[y * 20 + x * 4] = static_cast<uint8_t>(10 * y + x);
  }
  std::vector<uint8_t> target(2 * 8, 0xAB);
  ASSERT_TRUE(skin::DrawKeyedFrame({strip.data(), 4, 2, 20}, 3, 0xFF00FF, {target.data(), 1, 2, 8}));
  EXPECT_EQ(target[0], 3);
  EXPECT_EQ(target[8], 13);
  EXPECT_EQ(target[4], 0xAB);  // padding of the target's first row
}

TEST(FrameStrip, RefusesFrameNumbersOutsideTheStrip) {
  const std::vector<uint8_t> strip = NumberedStrip(8);
  // Valid frames are 0 to 3. With frames of 2 pixels, frame 4 would start at column 8, just past
  // the strip, and frame -1 before it.
  for (int frame : {-1, 4}) {
    std::vector<uint8_t> target(2 * 4, 0x5A);
    EXPECT_FALSE(skin::DrawKeyedFrame(StripRows(strip, 8, 1), frame, 0xFF00FF, TargetRows(target, 2, 1)));
    EXPECT_EQ(target, std::vector<uint8_t>(2 * 4, 0x5A)) << frame;
  }
}

}  // namespace
