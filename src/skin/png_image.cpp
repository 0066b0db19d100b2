#include "skin/png_image.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <new>

namespace skin {
namespace {

// Far beyond the skin (800 x 714); keeps a hostile header from asking for
// gigabytes before the first row arrives.
constexpr png_uint_32 kMaxSide = 8192;
// The palette's transparency is the only chunk read whole into memory; a
// hostile length field must not reserve gigabytes.
constexpr png_alloc_size_t kMaxChunkBytes = 256 * 1024;

struct MemorySource {
  const uint8_t* data;
  size_t size;
  size_t offset;
};

// libpng reports errors by longjmp; nothing in these callbacks owns a
// resource, so the jump skips no destructor.
[[noreturn]] void OnPngError(png_structp png, png_const_charp /*message*/) {
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp /*png*/, png_const_charp /*message*/) {}

void ReadFromMemory(png_structp png, png_bytep out, size_t length) {
  auto* source = static_cast<MemorySource*>(png_get_io_ptr(png));
  if (length > source->size - source->offset) {
    png_error(png, "truncated");
  }
  std::memcpy(out, source->data + source->offset, length);
  source->offset += length;
}

// Owns the read and info structures on every path out of DecodePng.
class PngReader {
 public:
  PngReader() {
    png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
    if (png_ != nullptr) {
      info_ = png_create_info_struct(png_);
    }
  }
  ~PngReader() { png_destroy_read_struct(&png_, &info_, nullptr); }
  PngReader(const PngReader&) = delete;
  PngReader& operator=(const PngReader&) = delete;

  bool ok() const { return png_ != nullptr && info_ != nullptr; }
  png_structp png() const { return png_; }
  png_infop info() const { return info_; }

 private:
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
};

// The part that libpng may jump out of. It holds no object with a destructor:
// everything it fills lives in the caller's frame, so a longjmp back to the
// setjmp below leaves nothing behind.
bool ReadImage(png_structp png, png_infop info, MemorySource* source, PngImage* image) {
  if (setjmp(png_jmpbuf(png))) {
    return false;
  }
  png_set_read_fn(png, source, ReadFromMemory);
  png_set_crc_action(png, PNG_CRC_ERROR_QUIT, PNG_CRC_WARN_DISCARD);
  png_set_user_limits(png, kMaxSide, kMaxSide);
  png_set_chunk_malloc_max(png, kMaxChunkBytes);
  // Ancillary chunks are skipped unread, all but the palette's transparency.
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  // What libpng would merely warn about (a chunk longer than any image could
  // need, say) refuses the image.
  png_set_benign_errors(png, 0);
  png_read_info(png, info);

  png_uint_32 width = 0;
  png_uint_32 height = 0;
  int bit_depth = 0;
  int colour_type = 0;
  int interlace = 0;
  png_get_IHDR(png, info, &width, &height, &bit_depth, &colour_type, &interlace, nullptr, nullptr);
  if (bit_depth != 8 || interlace != PNG_INTERLACE_NONE) {
    return false;
  }
  int32_t bits_per_pixel = 0;
  switch (colour_type) {
    case PNG_COLOR_TYPE_RGB_ALPHA:
      bits_per_pixel = 32;
      break;
    case PNG_COLOR_TYPE_PALETTE:
      png_set_palette_to_rgb(png);
      if (png_get_valid(png, info, PNG_INFO_tRNS) != 0) {
        png_set_tRNS_to_alpha(png);
      } else {
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
      }
      bits_per_pixel = 32;
      break;
    case PNG_COLOR_TYPE_RGB:
      bits_per_pixel = 24;
      break;
    default:
      return false;
  }
  png_set_bgr(png);
  png_read_update_info(png, info);

  const int32_t stride = DibStride(bits_per_pixel, static_cast<int32_t>(width));
  if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * (bits_per_pixel / 8)) {
    return false;
  }
  image->width = static_cast<int32_t>(width);
  image->height = static_cast<int32_t>(height);
  image->bits_per_pixel = bits_per_pixel;
  image->stride = stride;
  // Grown row by row, so a truncated file costs only the rows it really has.
  for (png_uint_32 y = 0; y < height; ++y) {
    const size_t offset = image->pixels.size();
    image->pixels.resize(offset + static_cast<size_t>(stride));
    png_read_row(png, image->pixels.data() + offset, nullptr);
  }
  // The rest of the stream up to IEND, so a damaged or missing end fails too.
  png_read_end(png, nullptr);
  return true;
}

}  // namespace

int32_t DibStride(int32_t bits_per_pixel, int32_t width) {
  return ((bits_per_pixel * width + 31) / 32) * 4;
}

bool DecodePng(const uint8_t* data, size_t size, PngImage& image) {
  image = PngImage{};
  if (data == nullptr) {
    return false;
  }
  PngReader reader;
  if (!reader.ok()) {
    return false;
  }
  MemorySource source{data, size, 0};
  bool decoded = false;
  try {
    decoded = ReadImage(reader.png(), reader.info(), &source, &image);
  } catch (const std::bad_alloc&) {
    decoded = false;
  }
  if (!decoded) {
    image = PngImage{};
  }
  return decoded;
}

void PremultiplyAlpha(uint8_t* pixels, int32_t width, int32_t height, int32_t stride) {
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* pixel = pixels + static_cast<std::ptrdiff_t>(y) * stride;
    for (int32_t x = 0; x < width; ++x, pixel += 4) {
      const unsigned alpha = pixel[3];
      // Most of the skin is opaque or fully transparent: those pixels need
      // no arithmetic.
      if (alpha == 255) continue;
      if (alpha == 0) {
        pixel[0] = pixel[1] = pixel[2] = 0;
        continue;
      }
      pixel[0] = static_cast<uint8_t>(pixel[0] * alpha / 255);
      pixel[1] = static_cast<uint8_t>(pixel[1] * alpha / 255);
      pixel[2] = static_cast<uint8_t>(pixel[2] * alpha / 255);
    }
  }
}

void PremultiplyAlpha(PngImage& image) {
  if (image.bits_per_pixel == 32) {
    PremultiplyAlpha(image.pixels.data(), image.width, image.height, image.stride);
  }
}

}  // namespace skin
