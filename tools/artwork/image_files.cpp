/*
 * Turns pixel buffers into PNG, GIF, BMP and ICO files. Each encoder first builds the complete
 * file in a byte vector: libpng and giflib append to it through callbacks, BMP and ICO through the
 * little-endian put helpers. WriteFile comes last, so a failed encoding leaves an existing file on
 * disk untouched. The GIF writers build one palette, wrap it as a giflib colour map, open the
 * stream, put the frames and close it, in that order. Icons reuse the PNG encoder for their large
 * images.
 */
#include "image_files.h"

#include <gif_lib.h>
#include <png.h>

#include <cstdio>
#include <memory>

namespace artwork {
namespace {

// Appends the low 16 bits, low byte first, and drops the rest: 0x1234 becomes 34 12.
void PutU16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  PutU16(out, v & 0xFFFF);
  PutU16(out, v >> 16);
}

// libpng delivers its output in pieces; the I/O pointer is the vector that EncodePng registered
// with png_set_write_fn.
void AppendToVector(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}
// Passing null instead would make libpng use its default flush, which treats the I/O pointer as a
// FILE.
void FlushNothing(png_structp) {}

struct PngWriteHandles {
  png_structp png = nullptr;
  png_infop info = nullptr;
  // Runs on every return from EncodePng, including the one where the info struct could not be
  // created, hence the null case.
  ~PngWriteHandles() { png_destroy_write_struct(&png, info ? &info : nullptr); }
};

// Closes the stream on the early failure returns, where the result no longer matters. Closing can
// still append to the output vector, so that vector must be declared before the handle and outlive
// it.
struct GifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    EGifCloseFile(gif, &error);
  }
};
using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

struct MapObjectDeleter {
  void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};
using ColorMapHandle = std::unique_ptr<ColorMapObject, MapObjectDeleter>;

// GIF colour tables hold a power of two of entries; the rest is black.
ColorMapHandle MakeColorMap(const Palette& palette) {
  // Doubles from 2 until the palette fits: 5 colours give a table of 8, 256 give exactly 256.
  // giflib refuses counts that are not a power of two.
  int count = 2;
  while (count < static_cast<int>(palette.colors.size())) count *= 2;
  std::vector<GifColorType> colors(static_cast<size_t>(count), GifColorType{0, 0, 0});
  for (size_t i = 0; i < palette.colors.size(); ++i) {
    colors[i] = {palette.colors[i].r, palette.colors[i].g, palette.colors[i].b};
  }
  return ColorMapHandle(GifMakeMapObject(count, colors.data()));
}

// Smallest bit count whose power of two covers the table: 2 entries need 1 bit, 16 need 4, 256
// need 8.
int BitsFor(const ColorMapObject& map) {
  int bits = 1;
  while ((1 << bits) < map.ColorCount) ++bits;
  return bits;
}

// Writes one full-size frame from width * height palette indices, top row first.
bool PutFrame(GifFileType* gif, int width, int height, const std::vector<std::uint8_t>& indices,
              int delay_centiseconds) {
  // A still picture passes 0 and gets no control block. For animations the block must precede the
  // image descriptor, since it applies to the image that follows.
  if (delay_centiseconds > 0) {
    GraphicsControlBlock control{};
    // Each frame covers the whole canvas, so the previous one can stay in place until it is
    // painted over.
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = delay_centiseconds;
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension) != GIF_OK) return false;
  }
  // The null map means no local colour table; the indices refer to the global one set in OpenGif.
  if (EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) != GIF_OK) return false;
  std::vector<GifPixelType> row(static_cast<size_t>(width));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) row[x] = indices[static_cast<size_t>(y) * width + x];
    if (EGifPutLine(gif, row.data(), width) != GIF_OK) return false;
  }
  return true;
}

// giflib compares the returned count with the length it asked for, so anything less would count as
// a write error.
int AppendGifBytes(GifFileType* gif, const GifByteType* data, int length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
  out->insert(out->end(), data, data + length);
  return length;
}

// The file is built in memory and written in one go at the end.
GifHandle OpenGif(std::vector<std::uint8_t>& out, int width, int height, const ColorMapObject* map) {
  int error = 0;
  GifHandle gif(EGifOpen(&out, AppendGifBytes, &error));
  if (!gif) return nullptr;
  // Selects GIF89a, which the extensions need. It has to come before the screen descriptor,
  // because that call writes the version header.
  EGifSetGifVersion(gif.get(), true);
  if (EGifPutScreenDesc(gif.get(), width, height, BitsFor(*map), 0, map) != GIF_OK) return nullptr;
  return gif;
}

// Takes over the handle and releases it, so GifCloser does not close it a second time. The GIF
// trailer is written here, so the bytes are complete only after this returns true.
bool CloseGif(GifHandle gif) {
  int error = 0;
  return EGifCloseFile(gif.release(), &error) == GIF_OK;
}

}  // namespace

bool EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba, std::vector<std::uint8_t>& png) {
  png.clear();
  PngWriteHandles handles;
  handles.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!handles.png) return false;
  handles.info = png_create_info_struct(handles.png);
  if (!handles.info) return false;
  std::vector<png_bytep> rows(static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    // The rows point straight into rgba without a copy; libpng's type is not const, but writing
    // only reads them.
    rows[y] = const_cast<png_bytep>(&rgba[static_cast<size_t>(y) * width * 4]);
  }
  // libpng reports errors by jumping back here. The handles and the row table are built before
  // this point, so the return destroys them normally.
  if (setjmp(png_jmpbuf(handles.png))) return false;
  png_set_write_fn(handles.png, &png, AppendToVector, FlushNothing);
  png_set_compression_level(handles.png, 9);
  png_set_IHDR(handles.png, handles.info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(handles.png, handles.info);
  png_write_image(handles.png, rows.data());
  png_write_end(handles.png, nullptr);
  return true;
}

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!file) return false;
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) return false;
  // Buffered data may reach the disk only on closing, so a full disk can first show up here.
  // Releasing the pointer first prevents a second close.
  return std::fclose(file.release()) == 0;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
  std::vector<std::uint8_t> png;
  return EncodePng(width, height, rgba, png) && WriteFile(path, png);
}

bool WriteGif(const std::string& path, int width, int height, const std::vector<Rgb8>& pixels,
              std::optional<Rgb8> key) {
  // The same key goes to BuildPalette and MapToPalette, which agree that it sits in the last
  // palette entry.
  Palette palette = BuildPalette({&pixels}, key);
  ColorMapHandle map = MakeColorMap(palette);
  if (!map) return false;
  std::vector<std::uint8_t> bytes;
  GifHandle gif = OpenGif(bytes, width, height, map.get());
  if (!gif) return false;
  if (!PutFrame(gif.get(), width, height, MapToPalette(pixels, palette, key), 0)) return false;
  return CloseGif(std::move(gif)) && WriteFile(path, bytes);
}

bool WriteGifAnimation(const std::string& path, int width, int height, const std::vector<std::vector<Rgb8>>& frames,
                       int delay_centiseconds) {
  std::vector<const std::vector<Rgb8>*> images;
  for (const auto& frame : frames) images.push_back(&frame);
  // All frames are counted together, so one global table serves the whole animation and a colour
  // keeps its index from frame to frame.
  Palette palette = BuildPalette(images, std::nullopt);
  ColorMapHandle map = MakeColorMap(palette);
  if (!map) return false;
  std::vector<std::uint8_t> bytes;
  GifHandle gif = OpenGif(bytes, width, height, map.get());
  if (!gif) return false;
  // The application extension that makes viewers loop for ever (count 0).
  static const char kLoopApplication[] = "NETSCAPE2.0";
  // Sub-block id 1, then the loop count as two bytes, low byte first.
  GifByteType loop_forever[3] = {1, 0, 0};
  // The block belongs before the first frame. Its identifier is 11 characters long, without the
  // terminating zero.
  if (EGifPutExtensionLeader(gif.get(), APPLICATION_EXT_FUNC_CODE) != GIF_OK ||
      EGifPutExtensionBlock(gif.get(), 11, kLoopApplication) != GIF_OK ||
      EGifPutExtensionBlock(gif.get(), 3, loop_forever) != GIF_OK || EGifPutExtensionTrailer(gif.get()) != GIF_OK) {
    return false;
  }
  for (const auto& frame : frames) {
    if (!PutFrame(gif.get(), width, height, MapToPalette(frame, palette, std::nullopt), delay_centiseconds)) {
      return false;
    }
  }
  return CloseGif(std::move(gif)) && WriteFile(path, bytes);
}

bool WriteBmp(const std::string& path, int width, int height, const std::vector<Rgb8>& pixels) {
  // BMP rows are padded to a multiple of four bytes: 5 pixels take 15 bytes and are stored as 16,
  // while 4 pixels take 12 and need no padding.
  const std::uint32_t stride = (static_cast<std::uint32_t>(width) * 3 + 3) & ~3u;
  const std::uint32_t image_size = stride * static_cast<std::uint32_t>(height);
  // File header plus info header; the pixels start right after them, at offset 54.
  const std::uint32_t header_size = 14 + 40;
  constexpr std::uint32_t kPixelsPerMetreAt96Dpi = 3780;
  std::vector<std::uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  PutU32(out, header_size + image_size);
  PutU32(out, 0);
  PutU32(out, header_size);
  PutU32(out, 40);
  PutU32(out, static_cast<std::uint32_t>(width));
  PutU32(out, static_cast<std::uint32_t>(height));  // positive: bottom row first
  PutU16(out, 1);
  PutU16(out, 24);
  PutU32(out, 0);  // BI_RGB
  PutU32(out, image_size);
  PutU32(out, kPixelsPerMetreAt96Dpi);
  PutU32(out, kPixelsPerMetreAt96Dpi);
  PutU32(out, 0);
  PutU32(out, 0);
  for (int y = height - 1; y >= 0; --y) {
    size_t row_start = out.size();
    for (int x = 0; x < width; ++x) {
      Rgb8 c = pixels[static_cast<size_t>(y) * width + x];
      out.push_back(c.b);
      out.push_back(c.g);
      out.push_back(c.r);
    }
    // Fills the row up to the stride with zero bytes.
    out.resize(row_start + stride, 0);
  }
  return WriteFile(path, out);
}

// Encodes all images before writing the directory, because each directory entry needs the size and
// offset of its payload.
bool WriteIco(const std::string& path, const std::vector<IconImage>& images) {
  std::vector<std::vector<std::uint8_t>> payloads;
  for (const IconImage& image : images) {
    std::vector<std::uint8_t> data;
    if (image.size >= 256) {
      if (!EncodePng(image.size, image.size, image.rgba, data)) return false;
      payloads.push_back(std::move(data));
      continue;
    }
    const std::uint32_t n = static_cast<std::uint32_t>(image.size);
    // The mask has one bit per pixel, in rows padded to 32 bits: 4 bytes for 16 pixels, 8 bytes
    // for 48.
    const std::uint32_t mask_stride = ((n + 31) / 32) * 4;
    PutU32(data, 40);
    PutU32(data, n);
    PutU32(data, n * 2);  // colour rows and mask rows
    PutU16(data, 1);
    PutU16(data, 32);
    PutU32(data, 0);
    // Colour and mask bytes together; a 16-pixel image has 1024 + 64 = 1088.
    PutU32(data, n * n * 4 + mask_stride * n);
    for (int i = 0; i < 4; ++i) PutU32(data, 0);
    // Bottom row first, as blue, green, red, alpha. Four bytes per pixel keep the rows aligned
    // without padding.
    for (int y = static_cast<int>(n) - 1; y >= 0; --y) {
      for (std::uint32_t x = 0; x < n; ++x) {
        const std::uint8_t* p = &image.rgba[(static_cast<size_t>(y) * n + x) * 4];
        data.push_back(p[2]);
        data.push_back(p[1]);
        data.push_back(p[0]);
        data.push_back(p[3]);
      }
    }
    for (int y = static_cast<int>(n) - 1; y >= 0; --y) {
      std::vector<std::uint8_t> row(mask_stride, 0);
      for (std::uint32_t x = 0; x < n; ++x) {
        // A set bit marks a transparent pixel, the leftmost in the highest bit: x = 10 sets 0x20
        // in byte 1. Partly transparent pixels stay unmasked and rely on their alpha.
        if (image.rgba[(static_cast<size_t>(y) * n + x) * 4 + 3] == 0) row[x / 8] |= 0x80 >> (x % 8);
      }
      data.insert(data.end(), row.begin(), row.end());
    }
    payloads.push_back(std::move(data));
  }
  std::vector<std::uint8_t> out;
  PutU16(out, 0);
  PutU16(out, 1);  // icon
  PutU16(out, static_cast<std::uint32_t>(images.size()));
  // The payloads follow a 6-byte header and 16 bytes per entry, so with four images the first
  // starts at 70.
  std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
  for (size_t i = 0; i < images.size(); ++i) {
    // One byte cannot hold 256, so the format uses 0 for it.
    out.push_back(static_cast<std::uint8_t>(images[i].size >= 256 ? 0 : images[i].size));
    out.push_back(static_cast<std::uint8_t>(images[i].size >= 256 ? 0 : images[i].size));
    out.push_back(0);  // no colour table
    out.push_back(0);
    PutU16(out, 1);
    PutU16(out, 32);
    PutU32(out, static_cast<std::uint32_t>(payloads[i].size()));
    PutU32(out, offset);
    offset += static_cast<std::uint32_t>(payloads[i].size());
  }
  // Must keep the order of the directory loop, which computed the offsets from it.
  for (const auto& payload : payloads) out.insert(out.end(), payload.begin(), payload.end());
  return WriteFile(path, out);
}

}  // namespace artwork
