#include "picture_ex/gif_animation.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace {

// The test pictures' colours: 0 red, 1 green, 2 blue, 3 white.
const std::vector<GifColorType> kColours = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};

using Bgra = std::array<uint8_t, 4>;
// Decoded pixels are in blue, green, red, alpha order, the reverse of the red-first GifColorType
// entries above. kClear has zero colour bytes as well as zero alpha, so a cleared pixel must not
// keep its old colour.
constexpr Bgra kRed = {0, 0, 255, 255};
constexpr Bgra kGreen = {0, 255, 0, 255};
constexpr Bgra kBlue = {255, 0, 0, 255};
constexpr Bgra kWhite = {255, 255, 255, 255};
constexpr Bgra kClear = {0, 0, 0, 0};

// The indices must hold width * height entries, because EncodeGif cuts rows out of them by offset
// without checking. The delay is in hundredths of a second, GIF's own unit. An empty local_colours
// means the frame uses the global table.
struct FrameRecipe {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> indices;  // width * height, top row first
  bool with_control = true;
  int disposal = DISPOSAL_UNSPECIFIED;
  int transparent = NO_TRANSPARENT_COLOR;
  int delay_cs = 0;
  bool interlace = false;
  std::vector<GifColorType> local_colours;
};

FrameRecipe Filled(int left, int top, int width, int height, uint8_t index) {
  FrameRecipe frame;
  frame.left = left;
  frame.top = top;
  frame.width = width;
  frame.height = height;
  frame.indices.assign(static_cast<size_t>(width) * height, index);
  return frame;
}

// giflib calls this for each piece of output. It takes any count other than the requested length
// as a write error, so the full length is returned.
int AppendToVector(GifFileType* gif, const GifByteType* data, int length) {
  auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
  out->insert(out->end(), data, data + length);
  return length;
}

// Colour maps are allocated inside giflib and have to go back through its own free function, not
// through delete.
struct MapDeleter {
  void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};
using ColourMap = std::unique_ptr<ColorMapObject, MapDeleter>;

// giflib makes a map only for a power-of-two number of colours and returns null otherwise. The
// tables here have 2, 4 or 16 entries.
ColourMap MakeMap(const std::vector<GifColorType>& colours) {
  return ColourMap(GifMakeMapObject(static_cast<int>(colours.size()), colours.data()));
}

// Rows in the order an interlaced file stores them.
std::vector<int> StoredRowOrder(int height, bool interlace) {
  std::vector<int> order;
  if (!interlace) {
    for (int row = 0; row < height; ++row) order.push_back(row);
    return order;
  }
  // Four passes fill ever finer gaps. For 11 rows the order is 0, 8, then 4, then 2, 6, 10, then
  // 1, 3, 5, 7, 9.
  const int start[] = {0, 4, 2, 1};
  const int step[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass) {
    for (int row = start[pass]; row < height; row += step[pass]) order.push_back(row);
  }
  return order;
}

// Writes a GIF with giflib's encoder; GIF89a unless `gif87` (then frames must
// carry no control extension).
std::vector<uint8_t> EncodeGif(int width, int height, const std::vector<FrameRecipe>& frames,
                               const std::vector<GifColorType>& global = kColours,
                               bool gif87 = false) {
  std::vector<uint8_t> out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, AppendToVector, &error);
  EXPECT_NE(gif, nullptr);
  // The version must be set before the screen descriptor, because writing that descriptor also
  // writes the file's signature.
  EGifSetGifVersion(gif, !gif87);
  ColourMap global_map = MakeMap(global);
  EXPECT_EQ(EGifPutScreenDesc(gif, width, height, 8, 0, global_map.get()), GIF_OK);
  for (const FrameRecipe& frame : frames) {
    // A control extension applies to the image that follows it, so it has to be written before the
    // image descriptor.
    if (frame.with_control) {
      GraphicsControlBlock control{frame.disposal, false, frame.delay_cs, frame.transparent};
      GifByteType bytes[4];
      const size_t length = EGifGCBToExtension(&control, bytes);
      EXPECT_EQ(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), bytes),
                GIF_OK);
    }
    ColourMap local = frame.local_colours.empty() ? nullptr : MakeMap(frame.local_colours);
    if (!local && gif->Image.ColorMap != nullptr) {
      // The encoder drops the previous frame's local table without freeing it.
      GifFreeMapObject(gif->Image.ColorMap);
      gif->Image.ColorMap = nullptr;
    }
    EXPECT_EQ(EGifPutImageDesc(gif, frame.left, frame.top, frame.width, frame.height,
                               frame.interlace, local.get()),
              GIF_OK);
    // The recipe's indices run from top to bottom even for an interlaced frame. The encoder writes
    // lines in the order it gets them, so the reordering happens here.
    for (int row : StoredRowOrder(frame.height, frame.interlace)) {
      // EGifPutLine takes a non-const buffer, so it gets a copy of the row rather than the
      // recipe's own data.
      std::vector<GifPixelType> line(frame.indices.begin() + row * frame.width,
                                     frame.indices.begin() + (row + 1) * frame.width);
      EXPECT_EQ(EGifPutLine(gif, line.data(), frame.width), GIF_OK);
    }
  }
  // Closing writes the trailer through AppendToVector, so the vector is a complete file only after
  // this call. It also frees the encoder's handle.
  EXPECT_EQ(EGifCloseFile(gif, &error), GIF_OK);
  return out;
}

Bgra PixelAt(const picture_ex::GifAnimation& animation, size_t frame, int x, int y) {
  const uint8_t* pixel =
      animation.frames.at(frame).pixels.data() + (static_cast<size_t>(y) * animation.width + x) * 4;
  return {pixel[0], pixel[1], pixel[2], pixel[3]};
}

picture_ex::GifAnimation Decode(const std::vector<uint8_t>& file) {
  picture_ex::GifAnimation animation;
  EXPECT_TRUE(picture_ex::DecodeGifAnimation(file.data(), file.size(), animation));
  return animation;
}

TEST(GifAnimation, DecodesAGif87aStillPicture) {
  FrameRecipe frame = Filled(0, 0, 2, 2, 0);
  frame.indices = {0, 1, 2, 3};
  frame.with_control = false;
  const std::vector<uint8_t> file = EncodeGif(2, 2, {frame}, kColours, true);
  ASSERT_EQ(std::memcmp(file.data(), "GIF87a", 6), 0);

  const picture_ex::GifAnimation animation = Decode(file);
  EXPECT_EQ(animation.width, 2);
  EXPECT_EQ(animation.height, 2);
  ASSERT_EQ(animation.frames.size(), 1u);
  EXPECT_EQ(animation.frames[0].pixels.size(), 16u);
  EXPECT_EQ(animation.frames[0].delay_ms, 0);
  EXPECT_EQ(PixelAt(animation, 0, 0, 0), kRed);
  EXPECT_EQ(PixelAt(animation, 0, 1, 0), kGreen);
  EXPECT_EQ(PixelAt(animation, 0, 0, 1), kBlue);
  EXPECT_EQ(PixelAt(animation, 0, 1, 1), kWhite);
}

TEST(GifAnimation, GivesEachFrameItsDelayInMilliseconds) {
  std::vector<FrameRecipe> frames = {Filled(0, 0, 1, 1, 0), Filled(0, 0, 1, 1, 1), Filled(0, 0, 1, 1, 2)};
  frames[0].delay_cs = 5;
  frames[1].delay_cs = 120;
  frames[2].delay_cs = 0;
  const picture_ex::GifAnimation animation = Decode(EncodeGif(1, 1, frames));
  ASSERT_EQ(animation.frames.size(), 3u);
  EXPECT_EQ(animation.frames[0].delay_ms, 50);
  EXPECT_EQ(animation.frames[1].delay_ms, 1200);
  EXPECT_EQ(animation.frames[2].delay_ms, 0);
  EXPECT_EQ(PixelAt(animation, 2, 0, 0), kBlue);
}

TEST(GifAnimation, TransparentIndexLeavesThePreviousPicture) {
  FrameRecipe second = Filled(0, 0, 2, 1, 1);
  second.indices = {1, 2};
  second.transparent = 1;
  const picture_ex::GifAnimation animation = Decode(EncodeGif(2, 1, {Filled(0, 0, 2, 1, 0), second}));
  ASSERT_EQ(animation.frames.size(), 2u);
  EXPECT_EQ(PixelAt(animation, 1, 0, 0), kRed);
  EXPECT_EQ(PixelAt(animation, 1, 1, 0), kBlue);
}

TEST(GifAnimation, TransparentPixelsOfTheFirstFrameStayClear) {
  FrameRecipe only = Filled(0, 0, 2, 1, 3);
  only.indices = {3, 0};
  only.transparent = 3;
  const picture_ex::GifAnimation animation = Decode(EncodeGif(2, 1, {only}));
  EXPECT_EQ(PixelAt(animation, 0, 0, 0), kClear);
  EXPECT_EQ(PixelAt(animation, 0, 1, 0), kRed);
}

struct DisposalCase {
  const char* name;
  int disposal;
  Bgra after;  // the disposed frame's pixel as the next frame shows it
};

// A red screen, then a green pixel at x = 1 with the disposal under test, then
// a blue pixel at x = 2: the third picture shows what the disposal left.
TEST(GifAnimation, AppliesEachDisposalBeforeTheNextFrame) {
  const std::vector<DisposalCase> cases = {
      {"unspecified", DISPOSAL_UNSPECIFIED, kGreen},
      {"leave in place", DISPOSE_DO_NOT, kGreen},
      {"restore to background", DISPOSE_BACKGROUND, kClear},
      {"restore to previous", DISPOSE_PREVIOUS, kRed},
  };
  for (const DisposalCase& c : cases) {
    SCOPED_TRACE(c.name);
    FrameRecipe disposed = Filled(1, 0, 1, 1, 1);
    disposed.disposal = c.disposal;
    const picture_ex::GifAnimation animation =
        Decode(EncodeGif(3, 1, {Filled(0, 0, 3, 1, 0), disposed, Filled(2, 0, 1, 1, 2)}));
    ASSERT_EQ(animation.frames.size(), 3u);
    EXPECT_EQ(PixelAt(animation, 1, 1, 0), kGreen);  // disposal happens after display
    EXPECT_EQ(PixelAt(animation, 2, 0, 0), kRed);
    EXPECT_EQ(PixelAt(animation, 2, 1, 0), c.after);
    EXPECT_EQ(PixelAt(animation, 2, 2, 0), kBlue);
  }
}

TEST(GifAnimation, RestoreToPreviousOnTheFirstFrameGoesBackToClear) {
  FrameRecipe first = Filled(0, 0, 2, 1, 0);
  first.disposal = DISPOSE_PREVIOUS;
  const picture_ex::GifAnimation animation = Decode(EncodeGif(2, 1, {first, Filled(1, 0, 1, 1, 1)}));
  ASSERT_EQ(animation.frames.size(), 2u);
  EXPECT_EQ(PixelAt(animation, 0, 0, 0), kRed);
  EXPECT_EQ(PixelAt(animation, 1, 0, 0), kClear);
  EXPECT_EQ(PixelAt(animation, 1, 1, 0), kGreen);
}

TEST(GifAnimation, RestoreToBackgroundClearsOnlyTheFramesRectangle) {
  FrameRecipe inner = Filled(1, 1, 2, 1, 1);
  inner.disposal = DISPOSE_BACKGROUND;
  const picture_ex::GifAnimation animation =
      Decode(EncodeGif(4, 3, {Filled(0, 0, 4, 3, 0), inner, Filled(0, 0, 1, 1, 2)}));
  ASSERT_EQ(animation.frames.size(), 3u);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) {
      SCOPED_TRACE(testing::Message() << x << "," << y);
      const bool cleared = y == 1 && (x == 1 || x == 2);
      const Bgra expected = (x == 0 && y == 0) ? kBlue : cleared ? kClear : kRed;
      EXPECT_EQ(PixelAt(animation, 2, x, y), expected);
    }
  }
}

TEST(GifAnimation, DrawsAnOffsetFrameOnlyInsideItsRectangle) {
  const picture_ex::GifAnimation animation = Decode(EncodeGif(4, 3, {Filled(1, 1, 2, 2, 3)}));
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) {
      SCOPED_TRACE(testing::Message() << x << "," << y);
      const bool inside = x >= 1 && x <= 2 && y >= 1;
      EXPECT_EQ(PixelAt(animation, 0, x, y), inside ? kWhite : kClear);
    }
  }
}

TEST(GifAnimation, ClipsFramesThatReachBeyondTheScreen) {
  // 3 x 3 at (2, 1) on a 3 x 2 screen: only its top-left pixel lands.
  FrameRecipe overhanging = Filled(2, 1, 3, 3, 1);
  overhanging.indices = {2, 1, 1, 1, 1, 1, 1, 1, 1};
  // Wholly outside: a frame all the same, nothing drawn.
  const FrameRecipe outside = Filled(10, 10, 4, 4, 3);
  const picture_ex::GifAnimation animation =
      Decode(EncodeGif(3, 2, {Filled(0, 0, 3, 2, 0), overhanging, outside}));
  ASSERT_EQ(animation.frames.size(), 3u);
  for (size_t frame : {1u, 2u}) {
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 3; ++x) {
        SCOPED_TRACE(testing::Message() << "frame " << frame << " at " << x << "," << y);
        EXPECT_EQ(PixelAt(animation, frame, x, y), (x == 2 && y == 1) ? kBlue : kRed);
      }
    }
  }
}

TEST(GifAnimation, PutsInterlacedRowsInTheirPlaces) {
  std::vector<GifColorType> ramp;
  for (int i = 0; i < 16; ++i) ramp.push_back({static_cast<GifByteType>(i * 16), 0, 0});
  FrameRecipe frame = Filled(0, 0, 1, 11, 0);
  for (int row = 0; row < 11; ++row) frame.indices[row] = static_cast<uint8_t>(row);
  frame.interlace = true;
  const picture_ex::GifAnimation animation = Decode(EncodeGif(1, 11, {frame}, ramp));
  for (int row = 0; row < 11; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(PixelAt(animation, 0, 0, row), (Bgra{0, 0, static_cast<uint8_t>(row * 16), 255}));
  }
}

TEST(GifAnimation, ALocalColourTableWinsOverTheGlobalOneForItsFrameOnly) {
  FrameRecipe local = Filled(0, 0, 1, 1, 0);
  local.local_colours = {{10, 20, 30}, {40, 50, 60}};
  const picture_ex::GifAnimation animation =
      Decode(EncodeGif(2, 1, {local, Filled(1, 0, 1, 1, 0)}));
  ASSERT_EQ(animation.frames.size(), 2u);
  EXPECT_EQ(PixelAt(animation, 1, 0, 0), (Bgra{30, 20, 10, 255}));
  EXPECT_EQ(PixelAt(animation, 1, 1, 0), kRed);
}

TEST(GifAnimation, RefusesEveryTruncation) {
  std::vector<FrameRecipe> frames = {Filled(0, 0, 3, 2, 0), Filled(1, 0, 2, 2, 1)};
  frames[1].disposal = DISPOSE_PREVIOUS;
  const std::vector<uint8_t> file = EncodeGif(3, 2, frames);
  for (size_t length = 0; length < file.size(); ++length) {
    SCOPED_TRACE(length);
    picture_ex::GifAnimation animation;
    EXPECT_FALSE(picture_ex::DecodeGifAnimation(file.data(), length, animation));
    EXPECT_TRUE(animation.frames.empty());
    EXPECT_EQ(animation.width, 0);
  }
}

TEST(GifAnimation, RefusesFilesThatAreNoAnimation) {
  std::vector<uint8_t> wrong_version = EncodeGif(1, 1, {Filled(0, 0, 1, 1, 0)});
  wrong_version[4] = '8';  // "GIF88a"
  std::vector<uint8_t> no_frames = EncodeGif(2, 2, {});
  std::vector<uint8_t> empty_screen = EncodeGif(0, 0, {Filled(0, 0, 1, 1, 0)});
  std::vector<uint8_t> bad_record = EncodeGif(1, 1, {Filled(0, 0, 1, 1, 0)});
  bad_record.back() = 0x42;  // the trailer replaced by an unknown record
  for (const std::vector<uint8_t>* file : {&wrong_version, &no_frames, &empty_screen, &bad_record}) {
    picture_ex::GifAnimation animation;
    EXPECT_FALSE(picture_ex::DecodeGifAnimation(file->data(), file->size(), animation));
  }
}

}  // namespace
