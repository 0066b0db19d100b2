// The committed artwork, found through artwork.rc and read back the way the
// launcher reads it: the skin through the skin window's PNG decoder, the
// strips and animations through the GIF decoder (or as the BMP files two
// strips are), the icon's directory. The sizes and colour keys are the ones
// the dialog's buttons are made for, and the control places the skin was
// painted for are those of the dialog template.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "dialog_layout.h"
#include "picture_ex/gif_animation.h"
#include "skin/png_image.h"
#include "support/file_bytes.h"

namespace {

std::string ReadText(const std::string& path) { return test_support::FileBytes(path); }

struct ScriptEntry {
  std::string type;
  std::string path;  // relative to the resource folder
};

// The lines "<name> <type> "<file>"" of artwork.rc, by resource name.
std::map<std::string, ScriptEntry> ArtworkScript() {
  std::map<std::string, ScriptEntry> entries;
  std::istringstream lines(ReadText(std::string(RESOURCES_DIR) + "/artwork.rc"));
  // The whole line has to match, so a directive such as #include falls out at its '#'. The
  // trailing \s* also takes the carriage return that getline leaves on a CRLF line.
  const std::regex line(R"re(^\s*(\w+)\s+(\w+)\s+"([^"]+)"\s*$)re");
  std::string text;
  while (std::getline(lines, text)) {
    std::smatch m;
    // If a name occurs twice, the later line wins.
    if (std::regex_match(text, m, line)) entries[m[1]] = {m[2], m[3]};
  }
  return entries;
}

// The bytes of the file that artwork.rc gives for `resource`, empty when the
// script has no such resource of that type.
std::vector<uint8_t> ReadResourceFile(const std::string& resource, const std::string& type) {
  std::map<std::string, ScriptEntry> script = ArtworkScript();
  auto found = script.find(resource);
  // An unknown name and a wrong type both give an empty vector, which the tests catch through
  // their size checks or a failing decoder.
  if (found == script.end() || found->second.type != type) return {};
  std::string text = ReadText(std::string(RESOURCES_DIR) + "/" + found->second.path);
  return std::vector<uint8_t>(text.begin(), text.end());
}

std::vector<uint8_t> ReadSkin() { return ReadResourceFile("IDR_PNG_SKIN", "PNG"); }

// Little-endian, with no bounds check: callers make sure that at + 3 lies inside the file first.
// The top byte is widened before its shift, because a value of 128 or more shifted by 24 would not
// fit a signed int.
uint32_t ReadU32(const std::vector<uint8_t>& bytes, size_t at) {
  return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (static_cast<uint32_t>(bytes[at + 3]) << 24);
}
uint16_t ReadU16(const std::vector<uint8_t>& bytes, size_t at) {
  return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

struct Rgb {
  uint8_t r, g, b;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

// A strip as rows of RGB pixels, from either file format.
struct Strip {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;
  // Row 0 is the top row for both formats, since LoadBmpStrip turns its rows over. Coordinates are
  // not checked.
  Rgb At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

bool LoadGifStrip(const std::vector<uint8_t>& file, Strip& strip) {
  picture_ex::GifAnimation animation;
  if (!picture_ex::DecodeGifAnimation(file.data(), file.size(), animation) || animation.frames.size() != 1) return false;
  strip.width = animation.width;
  strip.height = animation.height;
  const std::vector<uint8_t>& bgra = animation.frames[0].pixels;
  for (size_t i = 0; i + 3 < bgra.size(); i += 4) strip.pixels.push_back({bgra[i + 2], bgra[i + 1], bgra[i]});
  return true;
}

// An uncompressed 24-bit bottom-up BMP file.
bool LoadBmpStrip(const std::vector<uint8_t>& file, Strip& strip) {
  // 54 bytes are the 14-byte file header and the 40-byte info header, so the fixed offsets read
  // below exist.
  if (file.size() < 54 || file[0] != 'B' || file[1] != 'M') return false;
  // Bit count 24 and compression 0; a palette or packed rows would not fit the three-bytes-a-pixel
  // loop below.
  if (ReadU16(file, 28) != 24 || ReadU32(file, 30) != 0) return false;
  uint32_t offset = ReadU32(file, 10);
  strip.width = static_cast<int>(ReadU32(file, 18));
  strip.height = static_cast<int>(ReadU32(file, 22));
  // BMP rows are padded to a multiple of four bytes. A width of 104 needs 312 bytes and no
  // padding; a width of 23 would need 69 and take 72.
  size_t stride = (static_cast<size_t>(strip.width) * 3 + 3) & ~size_t{3};
  // Has to come before the rows are read: the offset and the sizes come from the file itself.
  if (file.size() < offset + stride * strip.height) return false;
  strip.pixels.resize(static_cast<size_t>(strip.width) * strip.height);
  for (int y = 0; y < strip.height; ++y) {
    // The file stores the bottom row first, so y = 0 reads the last stored row: for a height of
    // 27, stored row 26.
    const uint8_t* row = &file[offset + stride * (strip.height - 1 - y)];
    for (int x = 0; x < strip.width; ++x) {
      strip.pixels[static_cast<size_t>(y) * strip.width + x] = {row[x * 3 + 2], row[x * 3 + 1], row[x * 3]};
    }
  }
  return true;
}

bool LoadStrip(const std::string& resource, Strip& strip) {
  std::vector<uint8_t> file = ReadResourceFile(resource, "GIF");
  // The resource type is "GIF" for the BMP strips too, so the first two bytes of the file, not the
  // script, choose the reader.
  if (file.size() >= 2 && file[0] == 'B' && file[1] == 'M') return LoadBmpStrip(file, strip);
  return LoadGifStrip(file, strip);
}

TEST(ArtworkFiles, SkinIsAnRgbaPictureOfTheWindowsSizeThatTheSkinDecoderAccepts) {
  std::vector<uint8_t> file = ReadSkin();
  // 33 bytes are the PNG signature (8) and the complete header chunk (25), which hold the two
  // bytes read next. Colour type 6 is RGB with alpha.
  ASSERT_GT(file.size(), 33u);
  EXPECT_EQ(file[25], 6) << "colour type";
  EXPECT_EQ(file[28], 0) << "interlace method";
  skin::PngImage image;
  ASSERT_TRUE(skin::DecodePng(file.data(), file.size(), image));
  EXPECT_EQ(image.width, 800);
  EXPECT_EQ(image.height, 714);
  EXPECT_EQ(image.bits_per_pixel, 32);
  EXPECT_LT(file.size(), 1000000u);
}

TEST(ArtworkFiles, SkinOutlineComesFromItsAlphaAndNoPixelIsTheDialogsKey) {
  std::vector<uint8_t> file = ReadSkin();
  skin::PngImage image;
  ASSERT_TRUE(skin::DecodePng(file.data(), file.size(), image));
  size_t transparent = 0, partial = 0, magenta = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      // Rows are found through stride, not width * 4, and alpha is the fourth byte of a pixel.
      const uint8_t* p = &image.pixels[static_cast<size_t>(y) * image.stride + x * 4];
      if (p[3] == 0) ++transparent;
      else if (p[3] < 255) ++partial;
      // Magenta has equal red and blue, so this test gives the same answer in RGB and BGR order.
      // Alpha is ignored: even a fully transparent magenta pixel counts.
      if (p[0] == 255 && p[1] == 0 && p[2] == 255) ++magenta;
    }
  }
  double total = static_cast<double>(image.width) * image.height;
  // Shares of the whole picture with some room for repainting. At 800 by 714 there are 571200
  // pixels, so 97104 to 131376 of them may be fully transparent.
  EXPECT_NEAR(transparent / total, 1.0 / 5, 0.03);
  EXPECT_NEAR(partial / total, 1.0 / 12, 0.02);
  EXPECT_EQ(magenta, 0u);
}

TEST(ArtworkFiles, SkinIsOpaqueUnderEveryControlOfTheDialog) {
  std::vector<uint8_t> file = ReadSkin();
  skin::PngImage image;
  ASSERT_TRUE(skin::DecodePng(file.data(), file.size(), image));
  // The right and bottom edges are exclusive. Pixels are counted first and checked once per
  // control, so a hole in the skin gives one message with the control's name instead of one per
  // pixel.
  for (const artwork::ControlPlace& place : artwork::DialogControls()) {
    size_t not_opaque = 0;
    for (int y = place.pixels.top; y < place.pixels.bottom; ++y) {
      for (int x = place.pixels.left; x < place.pixels.right; ++x) {
        if (image.pixels[static_cast<size_t>(y) * image.stride + x * 4 + 3] != 255) ++not_opaque;
      }
    }
    EXPECT_EQ(not_opaque, 0u) << place.name;
  }
}

struct StripCase {
  const char* resource;
  const char* format;  // "GIF89a" or "BM"
  int width;
  int height;
  Rgb key;
};

class ButtonStripFile : public testing::TestWithParam<StripCase> {};

// Every button is round or pointed, so each frame's corner is the key (the
// skin shows there) and its middle is drawn.
TEST_P(ButtonStripFile, HasTheTablesSizeAndItsKeyAroundEachFrame) {
  const StripCase& c = GetParam();
  Strip strip;
  std::vector<uint8_t> file = ReadResourceFile(c.resource, "GIF");
  // Needed before the next line, which takes the file's first bytes without checking its length.
  ASSERT_FALSE(file.empty()) << c.resource << " is not a GIF resource of artwork.rc";
  EXPECT_EQ(std::string(file.begin(), file.begin() + std::strlen(c.format)), c.format);
  ASSERT_TRUE(LoadStrip(c.resource, strip));
  ASSERT_EQ(strip.width, c.width);
  ASSERT_EQ(strip.height, c.height);
  // The four frames stand side by side. For the start strip a frame is 560 / 4 = 140 wide, so
  // frame 1 covers x 140 to 279: its corners (140, 0) and (279, 71) must be the key and its middle
  // (210, 36) must not.
  int frame_width = c.width / 4;
  for (int frame = 0; frame < 4; ++frame) {
    int left = frame * frame_width;
    EXPECT_EQ(strip.At(left, 0), c.key) << "frame " << frame;
    EXPECT_EQ(strip.At(left + frame_width - 1, c.height - 1), c.key) << "frame " << frame;
    EXPECT_FALSE(strip.At(left + frame_width / 2, c.height / 2) == c.key) << "frame " << frame;
  }
}

TEST_P(ButtonStripFile, FramesDifferFromEachOther) {
  const StripCase& c = GetParam();
  Strip strip;
  ASSERT_TRUE(LoadStrip(c.resource, strip));
  int frame_width = c.width / 4;
  // Compares all six pairs, not just neighbours, so two states that look alike are found wherever
  // they stand in the strip.
  for (int a = 0; a < 4; ++a) {
    for (int b = a + 1; b < 4; ++b) {
      int differing = 0;
      for (int y = 0; y < strip.height; ++y) {
        for (int x = 0; x < frame_width; ++x) {
          differing += !(strip.At(a * frame_width + x, y) == strip.At(b * frame_width + x, y));
        }
      }
      // More than a tenth of a frame must differ. The close button has 23 * 23 = 529 pixels, so
      // the limit is 52 and 53 differing pixels pass.
      EXPECT_GT(differing, frame_width * strip.height / 10) << "frames " << a << " and " << b;
    }
  }
}

// These must stay equal to the two keys button_art.cpp paints with, or the corner checks fail.
const Rgb kBlue{0, 0, 255};
const Rgb kMagenta{255, 0, 255};

// Each width is four frames: 4 * 140, 4 * 23, 4 * 26 and 4 * 52. The resource name becomes the
// test's suffix, so it must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Launcher, ButtonStripFile,
                         testing::Values(StripCase{"IDR_GIF_START", "GIF89a", 560, 72, kBlue},
                                         StripCase{"IDR_GIF_START_READY", "GIF89a", 560, 72, kBlue},
                                         StripCase{"IDR_GIF_CLOSE", "GIF89a", 92, 23, kBlue},
                                         StripCase{"IDR_GIF_FACEBOOK", "GIF89a", 104, 27, kMagenta},
                                         StripCase{"IDR_GIF_TWITTER", "GIF89a", 104, 27, kMagenta},
                                         StripCase{"IDR_GIF_YOUTUBE", "BM", 104, 27, kMagenta},
                                         StripCase{"IDR_GIF_HOME", "GIF89a", 208, 52, kMagenta},
                                         StripCase{"IDR_GIF_REGISTER", "GIF89a", 208, 52, kMagenta},
                                         StripCase{"IDR_GIF_FORUM", "BM", 208, 52, kMagenta}),
                         [](const testing::TestParamInfo<StripCase>& info) { return std::string(info.param.resource); });

TEST(ArtworkFiles, StartButtonLooksDifferentOnceTheConfigurationIsReady) {
  Strip waiting, ready;
  ASSERT_TRUE(LoadStrip("IDR_GIF_START", waiting));
  ASSERT_TRUE(LoadStrip("IDR_GIF_START_READY", ready));
  // One index runs over both strips below, so their sizes must agree first.
  ASSERT_EQ(waiting.pixels.size(), ready.pixels.size());
  size_t differing = 0;
  for (size_t i = 0; i < waiting.pixels.size(); ++i) differing += !(waiting.pixels[i] == ready.pixels[i]);
  // Counted over all four frames: of 560 * 72 = 40320 pixels more than 13440 must change, so that
  // the player notices the switch.
  EXPECT_GT(differing, waiting.pixels.size() / 3);
}

// The application extension "NETSCAPE2.0" with a loop count of 0 (for ever).
bool HasLoopForeverExtension(const std::vector<uint8_t>& file) {
  const std::string name = "NETSCAPE2.0";
  // 0x0B is the length of the eleven-character name that follows. The block is searched for as one
  // unbroken run of bytes, so a file with any other loop count does not match.
  std::vector<uint8_t> block = {0x21, 0xFF, 0x0B};
  block.insert(block.end(), name.begin(), name.end());
  block.insert(block.end(), {0x03, 0x01, 0x00, 0x00, 0x00});
  return std::search(file.begin(), file.end(), block.begin(), block.end()) != file.end();
}

class ProgressAnimationFile : public testing::TestWithParam<const char*> {};

TEST_P(ProgressAnimationFile, IsAnEndlessGif89aAnimationOfTheBarsSize) {
  std::vector<uint8_t> file = ReadResourceFile(GetParam(), "GIF");
  ASSERT_GT(file.size(), 6u);
  EXPECT_EQ(std::string(file.begin(), file.begin() + 6), "GIF89a");
  EXPECT_TRUE(HasLoopForeverExtension(file));
  picture_ex::GifAnimation animation;
  ASSERT_TRUE(picture_ex::DecodeGifAnimation(file.data(), file.size(), animation));
  EXPECT_EQ(animation.width, 263);
  EXPECT_EQ(animation.height, 12);
  ASSERT_GE(animation.frames.size(), 6u);
  for (size_t i = 0; i < animation.frames.size(); ++i) {
    EXPECT_GE(animation.frames[i].delay_ms, 40) << "frame " << i;
    EXPECT_LE(animation.frames[i].delay_ms, 200) << "frame " << i;
    if (i > 0) {
      EXPECT_NE(animation.frames[i].pixels, animation.frames[i - 1].pixels) << "frame " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Launcher, ProgressAnimationFile, testing::Values("IDR_GIF_CURRENT_BAR", "IDR_GIF_TOTAL_BAR"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

TEST(ArtworkFiles, TheTwoProgressAnimationsCanBeToldApart) {
  std::vector<uint8_t> current = ReadResourceFile("IDR_GIF_CURRENT_BAR", "GIF");
  std::vector<uint8_t> total = ReadResourceFile("IDR_GIF_TOTAL_BAR", "GIF");
  picture_ex::GifAnimation a, b;
  ASSERT_TRUE(picture_ex::DecodeGifAnimation(current.data(), current.size(), a));
  ASSERT_TRUE(picture_ex::DecodeGifAnimation(total.data(), total.size(), b));
  EXPECT_NE(a.frames[0].pixels, b.frames[0].pixels);
}

TEST(ArtworkFiles, IconHoldsTheUsualSizesWithTheLargestAsPng) {
  std::vector<uint8_t> file = ReadResourceFile("IDR_MAINFRAME", "ICON");
  ASSERT_GE(file.size(), 6u);
  ASSERT_EQ(ReadU16(file, 0), 0);
  ASSERT_EQ(ReadU16(file, 2), 1);
  // Exactly four entries. The header takes 6 bytes and each entry 16, so the next check asks for
  // 70 bytes before any entry is read.
  ASSERT_EQ(ReadU16(file, 4), 4);
  ASSERT_GE(file.size(), 6u + 4 * 16);
  const int expected[] = {16, 32, 48, 256};
  for (int i = 0; i < 4; ++i) {
    size_t entry = 6 + 16 * static_cast<size_t>(i);
    // The size is stored in one byte, which cannot hold 256; 0 stands for it.
    int size = file[entry] == 0 ? 256 : file[entry];
    EXPECT_EQ(size, expected[i]);
    EXPECT_EQ(ReadU16(file, entry + 6), 32) << "bits per pixel";
    uint32_t length = ReadU32(file, entry + 8), offset = ReadU32(file, entry + 12);
    // Both numbers come from the file, so the picture's range is checked before its first bytes
    // are read below.
    ASSERT_LE(static_cast<size_t>(offset) + length, file.size());
    if (size == 256) {
      // The first byte of a PNG signature is not a letter; the three after it spell the name.
      EXPECT_EQ(std::string(file.begin() + offset + 1, file.begin() + offset + 4), "PNG");
    } else {
      EXPECT_EQ(ReadU32(file, offset), 40u) << "DIB header";
      // The height in an icon's bitmap header counts the colour rows and the mask rows together,
      // so the 32-pixel picture says 64.
      EXPECT_EQ(ReadU32(file, offset + 8), static_cast<uint32_t>(size * 2)) << "colour and mask rows";
    }
  }
}

// Id name -> value from resource.h (the start button's IDOK is 1).
std::map<std::string, int> ResourceIds() {
  // IDOK is put in by hand because Windows' own headers define it, not the project's resource.h.
  std::map<std::string, int> ids{{"IDOK", 1}};
  std::istringstream lines(ReadText(std::string(RESOURCES_DIR) + "/resource.h"));
  // Takes plain decimal values only; a define with a hexadecimal value, a bracket or a comment
  // behind it is skipped.
  const std::regex define(R"(^#define\s+(\w+)\s+(\d+)\s*$)");
  std::string text;
  while (std::getline(lines, text)) {
    std::smatch m;
    if (std::regex_match(text, m, define)) ids[m[1]] = std::stoi(m[2]);
  }
  return ids;
}

struct TemplatePlace {
  int x, y, cx, cy;
};

// The controls of the launcher dialog's template in launcher_dialog.rc: the
// first four numbers after each control's id are its place and size.
std::map<int, TemplatePlace> TemplatePlaces() {
  std::map<std::string, int> ids = ResourceIds();
  std::string script = ReadText(std::string(RESOURCES_DIR) + "/launcher_dialog.rc");
  // The search for BEGIN starts at the dialog's name, so an earlier block in the script is not
  // picked up. The end must be an END at the start of a line.
  size_t begin = script.find("BEGIN", script.find("IDD_VERADOVAZEZEV_DIALOG"));
  size_t end = script.find("\nEND", begin);
  std::istringstream lines(script.substr(begin, end - begin));
  std::map<int, TemplatePlace> places;
  std::string text;
  while (std::getline(lines, text)) {
    // Captions are emptied before the split, because a comma inside one would add a field and
    // shift everything behind it.
    text = std::regex_replace(text, std::regex(R"("[^"]*")"), "\"\"");
    std::vector<std::string> fields;
    std::istringstream parts(text);
    for (std::string field; std::getline(parts, field, ',');) {
      // Blanks are trimmed so that the id lookup and the whole-field number match below can
      // succeed.
      fields.push_back(std::regex_replace(field, std::regex(R"(^\s+|\s+$)"), ""));
    }
    for (size_t i = 0; i < fields.size(); ++i) {
      // The first field also holds the statement's keyword ("EDITTEXT IDC_EDIT_ID").
      size_t space = fields[i].find_last_of(' ');
      // Takes the word after the last space, so "EDITTEXT IDC_EDIT_ID" is looked up as
      // IDC_EDIT_ID. In a CONTROL line the first field holds no known id, and the loop moves on to
      // the next.
      auto id = ids.find(space == std::string::npos ? fields[i] : fields[i].substr(space + 1));
      if (id == ids.end()) continue;
      std::vector<int> numbers;
      // Fields that are not plain numbers, such as a class name or style words, are passed over:
      // IDC_X, "", SS_BITMAP, 10, 20, 30, 40 gives 10, 20, 30, 40.
      for (size_t j = i + 1; j < fields.size() && numbers.size() < 4; ++j) {
        if (std::regex_match(fields[j], std::regex(R"(-?\d+)"))) numbers.push_back(std::stoi(fields[j]));
      }
      // A line with fewer than four numbers after its id is left out instead of being stored half
      // filled.
      if (numbers.size() == 4) places[id->second] = {numbers[0], numbers[1], numbers[2], numbers[3]};
      // Only the first known id on a line counts, so one line gives at most one control.
      break;
    }
  }
  return places;
}

TEST(ArtworkFiles, SkinWasPaintedForTheControlsOfTheDialogTemplate) {
  std::map<int, TemplatePlace> places = TemplatePlaces();
  ASSERT_FALSE(places.empty());
  for (const artwork::DialogItem& item : artwork::DialogItems()) {
    auto found = places.find(item.id);
    // Must stop the test, since the iterator is dereferenced next.
    ASSERT_NE(found, places.end()) << item.name;
    EXPECT_EQ(found->second.x, item.x) << item.name;
    EXPECT_EQ(found->second.y, item.y) << item.name;
    EXPECT_EQ(found->second.cx, item.cx) << item.name;
    EXPECT_EQ(found->second.cy, item.cy) << item.name;
  }
  // Every control but the empty picture, which keeps its own size, has its
  // place on the skin.
  EXPECT_EQ(artwork::DialogItems().size() + 1, places.size());
  // Together with the count above, this pins down which control is the one without a place, so a
  // control newly added to the template cannot slip by.
  EXPECT_TRUE(places.count(IDC_STATIC_BITMAP));
}

}  // namespace
