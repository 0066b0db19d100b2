/*
 * Checks the PNG decoder and the alpha premultiplier on images made in memory with libpng's
 * encoder. A PngRecipe describes an image, EncodePng turns it into file bytes, and the tests give
 * those bytes to skin::DecodePng whole, cut short or with one byte changed. FindChunk and
 * ChunkCrcOffset locate the byte to change inside a chunk. Expected pixels are in blue, green, red
 * order, with rows from the top down, each padded to a multiple of four bytes. The premultiplying
 * tests work partly on hand-made pixels and partly on decoded images.
 */
#include "skin/png_image.h"

#include <gtest/gtest.h>
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <string>
#include <vector>

namespace {

// What the test writes with libpng's encoder.
struct PngRecipe {
  std::string name;
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  int bit_depth = 8;
  int colour_type = PNG_COLOR_TYPE_RGB_ALPHA;
  int interlace = PNG_INTERLACE_NONE;
  std::vector<uint8_t> rows;  // tightly packed, in PNG byte order; zeros when empty
  std::vector<png_color> palette;
  std::vector<uint8_t> transparency;  // palette alpha (tRNS)
  // Adds a tEXt chunk, which is ancillary: the image can be decoded without it.
  bool with_text = false;
};

// libpng calls this for each piece of output; the io pointer is the vector that WriteInto
// registered with png_set_write_fn.
void AppendToVector(png_structp png, png_bytep data, size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// Nothing is buffered outside the vector. A null flush function would make libpng fall back to its
// default, which takes the io pointer for a FILE.
void FlushNothing(png_structp) {}

// Holds no object with a destructor, so libpng's longjmp skips none.
bool WriteInto(png_structp png, png_infop info, const PngRecipe* recipe, png_bytepp row_pointers,
               std::vector<uint8_t>* out) {
  // An error inside libpng jumps back here with a nonzero value, so this must come before the
  // calls below that can fail.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, out, AppendToVector, FlushNothing);
  png_set_IHDR(png, info, recipe->width, recipe->height, recipe->bit_depth, recipe->colour_type,
               recipe->interlace, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!recipe->palette.empty()) {
    png_set_PLTE(png, info, recipe->palette.data(), static_cast<int>(recipe->palette.size()));
  }
  if (!recipe->transparency.empty()) {
    png_set_tRNS(png, info, recipe->transparency.data(), static_cast<int>(recipe->transparency.size()),
                 nullptr);
  }
  png_text text{};
  if (recipe->with_text) {
    text.compression = PNG_TEXT_COMPRESSION_NONE;
    text.key = const_cast<char*>("Title");
    text.text = const_cast<char*>("Marrowkick");
    png_set_text(png, info, &text, 1);
  }
  // Writes the header chunks from what has been set so far, so the palette, transparency and text
  // must be set before it.
  png_write_info(png, info);
  png_write_image(png, row_pointers);
  png_write_end(png, nullptr);
  return true;
}

// Takes the recipe by value because empty rows are filled in here. The row pointers point into
// that copy, so its rows must not be resized once they are collected. A failed write is recorded
// as a test failure, and the bytes written up to then are still returned.
std::vector<uint8_t> EncodePng(PngRecipe recipe) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  const int channels = recipe.colour_type == PNG_COLOR_TYPE_RGB_ALPHA    ? 4
                       : recipe.colour_type == PNG_COLOR_TYPE_RGB        ? 3
                       : recipe.colour_type == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                       : 1;
  // Rounds up to whole bytes: three 4-bit palette pixels are 12 bits, and (12 + 7) / 8 gives 2
  // bytes.
  const size_t row_bytes = (static_cast<size_t>(recipe.width) * channels * recipe.bit_depth + 7) / 8;
  if (recipe.rows.empty()) recipe.rows.assign(row_bytes * recipe.height, 0);
  std::vector<png_bytep> row_pointers;
  for (png_uint_32 y = 0; y < recipe.height; ++y) row_pointers.push_back(recipe.rows.data() + y * row_bytes);
  std::vector<uint8_t> out;
  const bool written = WriteInto(png, info, &recipe, row_pointers.data(), &out);
  // Freed here rather than in WriteInto, so that it happens after a failed write too.
  png_destroy_write_struct(&png, &info);
  EXPECT_TRUE(written) << recipe.name;
  return out;
}

// The offset of the first chunk of `type` (its length field), or 0.
size_t FindChunk(const std::vector<uint8_t>& file, const char* type) {
  // Chunks start after the 8-byte signature, which is why 0 can stand for "not found".
  size_t offset = 8;
  while (offset + 12 <= file.size()) {
    const size_t length = (size_t{file[offset]} << 24) | (size_t{file[offset + 1]} << 16) |
                          (size_t{file[offset + 2]} << 8) | file[offset + 3];
    if (std::memcmp(&file[offset + 4], type, 4) == 0) return offset;
    // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC, so 12 bytes come on
    // top of the data length.
    offset += 12 + length;
  }
  return 0;
}

// The CRC follows the length field, the type and the data. For IEND, which has no data, that is 8
// bytes after the chunk's start.
size_t ChunkCrcOffset(const std::vector<uint8_t>& file, size_t chunk) {
  const size_t length = (size_t{file[chunk]} << 24) | (size_t{file[chunk + 1]} << 16) |
                        (size_t{file[chunk + 2]} << 8) | file[chunk + 3];
  return chunk + 8 + length;
}

PngRecipe RgbaTwoPixels() {
  PngRecipe recipe;
  recipe.name = "RGBA";
  recipe.width = 2;
  recipe.height = 1;
  recipe.rows = {10, 20, 30, 40, 200, 100, 50, 255};
  return recipe;
}

PngRecipe PaletteWithTransparency() {
  PngRecipe recipe;
  recipe.name = "palette with tRNS";
  recipe.width = 3;
  recipe.height = 1;
  recipe.colour_type = PNG_COLOR_TYPE_PALETTE;
  recipe.palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
  // One alpha for three palette entries: entry 0 gets 128, and PNG treats the entries beyond the
  // list as opaque, so they decode with alpha 255.
  recipe.transparency = {128};
  recipe.rows = {0, 1, 2};
  return recipe;
}

PngRecipe PaletteOpaque() {
  PngRecipe recipe = PaletteWithTransparency();
  recipe.name = "palette without tRNS";
  recipe.transparency.clear();
  return recipe;
}

PngRecipe RgbThreeByTwo() {
  PngRecipe recipe;
  recipe.name = "RGB";
  recipe.width = 3;
  recipe.height = 2;
  recipe.colour_type = PNG_COLOR_TYPE_RGB;
  recipe.rows = {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18, 19};
  return recipe;
}

struct AcceptedCase {
  PngRecipe recipe;
  int32_t bits_per_pixel;
  int32_t stride;
  std::vector<uint8_t> pixels;  // what the decoder gives, padding included
};

// A palette image comes out as 32 bits per pixel even without tRNS, with alpha 255 throughout;
// only RGB gives 24.
TEST(PngImage, DecodesTheAcceptedKindsIntoDibRows) {
  const std::vector<AcceptedCase> cases = {
      {RgbaTwoPixels(), 32, 8, {30, 20, 10, 40, 50, 100, 200, 255}},
      {PaletteWithTransparency(), 32, 12, {0, 0, 255, 128, 0, 255, 0, 255, 255, 0, 0, 255}},
      {PaletteOpaque(), 32, 12, {0, 0, 255, 255, 0, 255, 0, 255, 255, 0, 0, 255}},
      // 9 bytes of pixels per row, padded to 12.
      {RgbThreeByTwo(), 24, 12, {3, 2, 1, 6, 5, 4, 9, 8, 7, 0, 0, 0, 13, 12, 11, 16, 15, 14, 19, 18, 17, 0, 0, 0}},
  };
  for (const AcceptedCase& c : cases) {
    SCOPED_TRACE(c.recipe.name);
    const std::vector<uint8_t> file = EncodePng(c.recipe);
    skin::PngImage image;
    ASSERT_TRUE(skin::DecodePng(file.data(), file.size(), image));
    EXPECT_EQ(image.width, static_cast<int32_t>(c.recipe.width));
    EXPECT_EQ(image.height, static_cast<int32_t>(c.recipe.height));
    EXPECT_EQ(image.bits_per_pixel, c.bits_per_pixel);
    EXPECT_EQ(image.stride, c.stride);
    EXPECT_EQ(image.pixels, c.pixels);
  }
}

TEST(PngImage, RefusesEveryOtherKindOfImage) {
  std::vector<PngRecipe> refused;
  PngRecipe recipe = RgbaTwoPixels();
  // Empty rows let EncodePng allocate zeros of the right size for each variant. The 8 bytes kept
  // from the RGBA recipe would be too few for 16-bit RGBA, which needs 16 per row.
  recipe.rows.clear();
  recipe.name = "16-bit RGBA";
  recipe.bit_depth = 16;
  refused.push_back(recipe);
  recipe.name = "16-bit RGB";
  recipe.colour_type = PNG_COLOR_TYPE_RGB;
  refused.push_back(recipe);
  recipe.name = "grey";
  // The same recipe is changed step by step and keeps earlier settings, so the depth must go back
  // to 8 here or the grey cases would be refused for their 16 bits instead.
  recipe.bit_depth = 8;
  recipe.colour_type = PNG_COLOR_TYPE_GRAY;
  refused.push_back(recipe);
  recipe.name = "grey and alpha";
  recipe.colour_type = PNG_COLOR_TYPE_GRAY_ALPHA;
  refused.push_back(recipe);
  recipe.name = "interlaced RGBA";
  recipe.colour_type = PNG_COLOR_TYPE_RGB_ALPHA;
  recipe.interlace = PNG_INTERLACE_ADAM7;
  refused.push_back(recipe);
  PngRecipe palette = PaletteOpaque();
  palette.rows.clear();
  palette.name = "4-bit palette";
  palette.bit_depth = 4;
  refused.push_back(palette);

  for (const PngRecipe& s : refused) {
    SCOPED_TRACE(s.name);
    const std::vector<uint8_t> file = EncodePng(s);
    // An empty file would be refused as well, and would hide that the encoder had produced
    // nothing.
    ASSERT_FALSE(file.empty());
    skin::PngImage image;
    EXPECT_FALSE(skin::DecodePng(file.data(), file.size(), image));
    EXPECT_EQ(image.width, 0);
    EXPECT_TRUE(image.pixels.empty());
  }
}

TEST(PngImage, RefusesAFlippedCrcByteInEveryCriticalChunk) {
  const std::vector<uint8_t> good = EncodePng(PaletteWithTransparency());
  // tRNS is in this file too but is left out because it is ancillary.
  for (const char* type : {"IHDR", "PLTE", "IDAT", "IEND"}) {
    SCOPED_TRACE(type);
    std::vector<uint8_t> file = good;
    const size_t chunk = FindChunk(file, type);
    ASSERT_NE(chunk, 0u);
    file[ChunkCrcOffset(file, chunk) + 3] ^= 0x01;
    skin::PngImage image;
    EXPECT_FALSE(skin::DecodePng(file.data(), file.size(), image));
  }
}

TEST(PngImage, RefusesImageDataThatNoLongerMatchesItsCrc) {
  std::vector<uint8_t> file = EncodePng(RgbaTwoPixels());
  const size_t chunk = FindChunk(file, "IDAT");
  ASSERT_NE(chunk, 0u);
  // Changes the first data byte, just past the length and type, and leaves the stored CRC as it
  // was.
  file[chunk + 8] ^= 0x01;
  skin::PngImage image;
  EXPECT_FALSE(skin::DecodePng(file.data(), file.size(), image));
}

TEST(PngImage, DropsADamagedAncillaryChunkAndStillDecodes) {
  PngRecipe recipe = RgbaTwoPixels();
  recipe.with_text = true;
  std::vector<uint8_t> file = EncodePng(recipe);
  const size_t chunk = FindChunk(file, "tEXt");
  ASSERT_NE(chunk, 0u);
  file[ChunkCrcOffset(file, chunk)] ^= 0x80;
  skin::PngImage image;
  ASSERT_TRUE(skin::DecodePng(file.data(), file.size(), image));
  EXPECT_EQ(image.pixels, (std::vector<uint8_t>{30, 20, 10, 40, 50, 100, 200, 255}));
}

TEST(PngImage, RefusesEveryTruncation) {
  const std::vector<uint8_t> file = EncodePng(PaletteWithTransparency());
  // Runs from no bytes at all to one byte short, so a file lacking only the last CRC byte of IEND
  // must be refused as well.
  for (size_t length = 0; length < file.size(); ++length) {
    SCOPED_TRACE(length);
    skin::PngImage image;
    EXPECT_FALSE(skin::DecodePng(file.data(), length, image));
  }
}

TEST(PngImage, RefusesAWrongSignature) {
  std::vector<uint8_t> file = EncodePng(RgbaTwoPixels());
  // Byte 1 of the signature is the letter P.
  file[1] = 'Q';
  skin::PngImage image;
  EXPECT_FALSE(skin::DecodePng(file.data(), file.size(), image));
}

TEST(PngImage, DibStrideRoundsRowsUpToFourBytes) {
  EXPECT_EQ(skin::DibStride(32, 800), 3200);
  EXPECT_EQ(skin::DibStride(24, 3), 12);
  EXPECT_EQ(skin::DibStride(24, 4), 12);
  // Five 24-bit pixels take 15 bytes and round up to 16, while four take exactly 12 and get no
  // padding.
  EXPECT_EQ(skin::DibStride(24, 5), 16);
}

struct PremultiplyCase {
  std::vector<uint8_t> before;
  std::vector<uint8_t> after;
};

// Truncation shows in the last case: 3 * 254 / 255 is 2.99 and gives 2, where rounding would give
// 3. Alpha itself stays as it is.
TEST(PremultiplyAlpha, ScalesColoursByAlphaTruncating) {
  const std::vector<PremultiplyCase> cases = {
      {{255, 128, 0, 128}, {128, 64, 0, 128}},
      {{255, 255, 255, 0}, {0, 0, 0, 0}},
      {{17, 200, 254, 255}, {17, 200, 254, 255}},
      {{255, 1, 100, 1}, {1, 0, 0, 1}},
      {{200, 100, 3, 254}, {199, 99, 2, 254}},
  };
  for (const PremultiplyCase& c : cases) {
    std::vector<uint8_t> pixel = c.before;
    skin::PremultiplyAlpha(pixel.data(), 1, 1, 4);
    EXPECT_EQ(pixel, c.after);
  }
}

TEST(PremultiplyAlpha, GivesTheTruncatedProductForEveryColourAndAlpha) {
  // One row holding every alpha with every colour value in its blue byte.
  std::vector<uint8_t> row;
  for (unsigned alpha = 0; alpha < 256; ++alpha) {
    for (unsigned colour = 0; colour < 256; ++colour) {
      // Red is 255 throughout, so its product 255 * alpha / 255 must equal alpha exactly.
      row.insert(row.end(), {static_cast<uint8_t>(colour), 7, 255, static_cast<uint8_t>(alpha)});
    }
  }
  const int32_t width = static_cast<int32_t>(row.size() / 4);
  skin::PremultiplyAlpha(row.data(), width, 1, static_cast<int32_t>(row.size()));
  for (unsigned alpha = 0; alpha < 256; ++alpha) {
    for (unsigned colour = 0; colour < 256; ++colour) {
      // The index follows the order of the filling loops, alpha outside and colour inside, with 4
      // bytes per pixel.
      const uint8_t* pixel = &row[(alpha * 256 + colour) * 4];
      // ASSERT stops at the first mismatch; EXPECT could report failures for up to 65536 pixels.
      ASSERT_EQ(pixel[0], colour * alpha / 255) << "colour " << colour << ", alpha " << alpha;
      ASSERT_EQ(pixel[1], 7 * alpha / 255);
      ASSERT_EQ(pixel[2], alpha);
      ASSERT_EQ(pixel[3], alpha);
    }
  }
}

TEST(PremultiplyAlpha, WalksRowsByStrideAndLeavesPaddingAlone) {
  // Two rows of one pixel, each row followed by four padding bytes.
  std::vector<uint8_t> pixels = {255, 128, 0, 128, 9, 9, 9, 9, 100, 100, 100, 0, 9, 9, 9, 9};
  // The stride is 8 although a pixel takes only 4 bytes. A walk that ignored the stride would
  // treat the 9s as the second pixel and change them.
  skin::PremultiplyAlpha(pixels.data(), 1, 2, 8);
  EXPECT_EQ(pixels, (std::vector<uint8_t>{128, 64, 0, 128, 9, 9, 9, 9, 0, 0, 0, 0, 9, 9, 9, 9}));
}

// These pixels have no alpha byte, so reading them in groups of four would take a neighbour's
// colour for alpha.
TEST(PremultiplyAlpha, LeavesA24BitImageUnchanged) {
  const std::vector<uint8_t> file = EncodePng(RgbThreeByTwo());
  skin::PngImage image;
  ASSERT_TRUE(skin::DecodePng(file.data(), file.size(), image));
  const std::vector<uint8_t> before = image.pixels;
  skin::PremultiplyAlpha(image);
  EXPECT_EQ(image.pixels, before);
}

TEST(PremultiplyAlpha, AppliesToADecoded32BitImage) {
  const std::vector<uint8_t> file = EncodePng(PaletteWithTransparency());
  skin::PngImage image;
  ASSERT_TRUE(skin::DecodePng(file.data(), file.size(), image));
  skin::PremultiplyAlpha(image);
  // Only the first pixel changes: its red becomes 255 * 128 / 255 = 128. The other two are opaque
  // and keep their values.
  EXPECT_EQ(image.pixels, (std::vector<uint8_t>{0, 0, 128, 128, 0, 255, 0, 255, 255, 0, 0, 255}));
}

}  // namespace
