/*
 * Turns GIF bytes in memory into a list of full-screen BGRA frames, using giflib for parsing and
 * decompression. Decode checks the signature and screen size, then hands the open file to a
 * Composer, which walks the records in file order. A single canvas carries the picture from one
 * image to the next: each image is drawn over it, the result is copied out as a frame, and then
 * the image's disposal prepares the canvas for its successor. A failure at any step returns false
 * up to DecodeGifAnimation, which discards the frames gathered so far.
 */
#include "picture_ex/gif_animation.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace picture_ex {
namespace {

// The progress animations are 263 x 12; these bounds only keep hostile files
// from costing more than a small control could ever need.
constexpr int32_t kMaxScreenSide = 4096;
constexpr int64_t kMaxFramePixels = int64_t{4096} * 4096;
// Counts composed pixels only. One frame of the largest screen, 4096 * 4096 * 4 bytes, fills it
// exactly; a 263 x 12 screen takes 12624 bytes a frame, so 5315 frames fit.
constexpr size_t kMaxAnimationBytes = size_t{64} << 20;

struct MemorySource {
  const uint8_t* data;
  size_t size;
  size_t offset;
};

int ReadFromMemory(GifFileType* gif, GifByteType* out, int length) {
  auto* source = static_cast<MemorySource*>(gif->UserData);
  if (length <= 0) {
    return 0;
  }
  // offset never passes size, so the subtraction cannot wrap. At the end of the data the count
  // falls short of length, which giflib takes as a failed read.
  const size_t count = std::min(source->size - source->offset, static_cast<size_t>(length));
  std::memcpy(out, source->data + source->offset, count);
  source->offset += count;
  return static_cast<int>(count);
}

struct GifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};
using GifFile = std::unique_ptr<GifFileType, GifCloser>;

// What a graphic control extension says about the image that follows it.
struct FrameControl {
  int disposal = DISPOSAL_UNSPECIFIED;
  // The constant is -1, which no pixel index from the file can equal, so every index within the
  // table is drawn.
  int transparent_index = NO_TRANSPARENT_COLOR;
  int32_t delay_ms = 0;
};

// The rows of an image in the order the file stores them: top to bottom, or
// the four interlace passes.
template <typename RowVisitor>
bool ForEachStoredRow(int height, bool interlaced, RowVisitor&& visit) {
  if (!interlaced) {
    for (int row = 0; row < height; ++row) {
      if (!visit(row)) return false;
    }
    return true;
  }
  // For a height of 10 the passes visit rows 0 and 8, then 4, then 2 and 6, then 1, 3, 5, 7 and 9.
  static constexpr int kPassStart[] = {0, 4, 2, 1};
  static constexpr int kPassStep[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass) {
    for (int row = kPassStart[pass]; row < height; row += kPassStep[pass]) {
      if (!visit(row)) return false;
    }
  }
  return true;
}

// The part of an image that lies on the logical screen, in screen pixels.
struct ClippedRect {
  int left, top, right, bottom;  // right and bottom exclusive
  bool empty() const { return left >= right || top >= bottom; }
};

ClippedRect ClipToScreen(const GifImageDesc& desc, int32_t width, int32_t height) {
  // Offsets and sizes in the file are unsigned 16-bit values, so only the right and bottom limits
  // need clamping. On a screen 100 wide, an image at 90 with width 20 gives 90 to 100; one at 120
  // gives 100 to 100, which is empty.
  return {std::min<int>(desc.Left, width), std::min<int>(desc.Top, height),
          std::min<int>(desc.Left + desc.Width, width), std::min<int>(desc.Top + desc.Height, height)};
}

class Composer {
 public:
  // The canvas is sized from the animation, so its width and height must be set before
  // construction.
  Composer(GifFileType* gif, GifAnimation& animation)
      : gif_(gif), animation_(animation),
        canvas_(static_cast<size_t>(animation.width) * animation.height * 4, 0) {}

  bool ReadAll() {
    for (;;) {
      GifRecordType record = UNDEFINED_RECORD_TYPE;
      if (DGifGetRecordType(gif_, &record) == GIF_ERROR) return false;
      switch (record) {
        case IMAGE_DESC_RECORD_TYPE:
          if (DGifGetImageDesc(gif_) == GIF_ERROR || !ComposeImage()) return false;
          // A graphic control extension applies to one image only; without the reset its delay,
          // disposal and transparency would leak into later images.
          control_ = FrameControl{};
          break;
        case EXTENSION_RECORD_TYPE:
          if (!ReadExtension()) return false;
          break;
        case TERMINATE_RECORD_TYPE:
          return !animation_.frames.empty();
        default:
          return false;
      }
    }
  }

 private:
  bool ReadExtension() {
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif_, &code, &block) == GIF_ERROR) return false;
    // block[0] is the sub-block's length, its bytes follow.
    if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] >= 4) {
      // A packed byte of 0x09 gives disposal 2 and a transparent index. The delay is little-endian
      // hundredths of a second: bytes 0x0A, 0x00 give 10, hence 100 ms.
      const int packed = block[1];
      control_.disposal = (packed >> 2) & 0x07;
      control_.delay_ms = (block[2] | (block[3] << 8)) * 10;
      control_.transparent_index = (packed & 0x01) != 0 ? block[4] : NO_TRANSPARENT_COLOR;
    }
    // The remaining sub-blocks of any extension, used or not, must be consumed before the next
    // record type can be read.
    while (block != nullptr) {
      if (DGifGetExtensionNext(gif_, &block) == GIF_ERROR) return false;
    }
    return true;
  }

  bool ComposeImage() {
    const GifImageDesc& desc = gif_->Image;
    // An image's own colour table takes precedence over the file's shared one.
    const ColorMapObject* colours = desc.ColorMap != nullptr ? desc.ColorMap : gif_->SColorMap;
    if (colours == nullptr) return false;
    if (static_cast<int64_t>(desc.Width) * desc.Height > kMaxFramePixels) return false;
    // The 1 counts the frame about to be added, so the limit is checked before its pixels are
    // copied.
    if ((animation_.frames.size() + 1) * canvas_.size() > kMaxAnimationBytes) return false;

    std::vector<uint8_t> before;
    // The copy has to be taken before any line is drawn, as it is what the disposal below brings
    // back.
    if (control_.disposal == DISPOSE_PREVIOUS) before = canvas_;

    const ClippedRect area = ClipToScreen(desc, animation_.width, animation_.height);
    if (desc.Width <= 0 || desc.Height <= 0) {
      if (!SkipImageData()) return false;
    } else {
      line_.resize(static_cast<size_t>(desc.Width));
      const bool read = ForEachStoredRow(desc.Height, desc.Interlace, [&](int row) {
        // Rows off the screen are decoded too, because the compressed data is one continuous
        // stream; DrawLine then drops them.
        if (DGifGetLine(gif_, line_.data(), desc.Width) == GIF_ERROR) return false;
        DrawLine(desc.Top + row, desc.Left, area, *colours);
        return true;
      });
      if (!read) return false;
    }

    // Stored before the disposal, which affects only what the next image is drawn on. An image
    // without pixels still adds a frame, repeating the canvas with its own delay.
    animation_.frames.push_back(GifFrame{canvas_, control_.delay_ms});

    if (control_.disposal == DISPOSE_BACKGROUND) {
      Clear(area);
    } else if (control_.disposal == DISPOSE_PREVIOUS) {
      canvas_.swap(before);
    }
    return true;
  }

  // An image without pixels still carries its (empty) compressed data.
  bool SkipImageData() {
    int code_size = 0;
    GifByteType* block = nullptr;
    if (DGifGetCode(gif_, &code_size, &block) == GIF_ERROR) return false;
    while (block != nullptr) {
      if (DGifGetCodeNext(gif_, &block) == GIF_ERROR) return false;
    }
    return true;
  }

  void DrawLine(int y, int image_left, const ClippedRect& area, const ColorMapObject& colours) {
    if (y < area.top || y >= area.bottom) return;
    uint8_t* pixel = canvas_.data() + (static_cast<size_t>(y) * animation_.width + area.left) * 4;
    for (int x = area.left; x < area.right; ++x, pixel += 4) {
      // line_ starts at the image's left edge, not the screen's. For an image at 90 clipped at
      // 100, x runs from 90 to 99 and reads entries 0 to 9.
      const int index = line_[static_cast<size_t>(x - image_left)];
      // A transparent index, or one beyond the table, leaves what lies below.
      if (index == control_.transparent_index || index >= colours.ColorCount) continue;
      const GifColorType& colour = colours.Colors[index];
      pixel[0] = colour.Blue;
      pixel[1] = colour.Green;
      pixel[2] = colour.Red;
      pixel[3] = 0xFF;
    }
  }

  void Clear(const ClippedRect& area) {
    if (area.empty()) return;
    for (int y = area.top; y < area.bottom; ++y) {
      uint8_t* row = canvas_.data() + (static_cast<size_t>(y) * animation_.width + area.left) * 4;
      std::fill(row, row + static_cast<size_t>(area.right - area.left) * 4, uint8_t{0});
    }
  }

  GifFileType* gif_;
  GifAnimation& animation_;
  std::vector<uint8_t> canvas_;
  // Indices of the row being decoded, as wide as the unclipped image; reused from row to row.
  std::vector<GifPixelType> line_;
  FrameControl control_;
};

bool HasGifSignature(const uint8_t* data, size_t size) {
  return size >= 6 && (std::memcmp(data, "GIF87a", 6) == 0 || std::memcmp(data, "GIF89a", 6) == 0);
}

bool Decode(const uint8_t* data, size_t size, GifAnimation& animation) {
  if (data == nullptr || !HasGifSignature(data, size)) return false;
  // Declared before gif so that it outlives it: giflib keeps a pointer to it for the read
  // callback.
  MemorySource source{data, size, 0};
  int error = 0;
  GifFile gif(DGifOpen(&source, ReadFromMemory, &error));
  if (!gif) return false;
  if (gif->SWidth <= 0 || gif->SHeight <= 0 || gif->SWidth > kMaxScreenSide ||
      gif->SHeight > kMaxScreenSide) {
    return false;
  }
  animation.width = gif->SWidth;
  animation.height = gif->SHeight;
  return Composer(gif.get(), animation).ReadAll();
}

}  // namespace

bool DecodeGifAnimation(const uint8_t* data, size_t size, GifAnimation& animation) {
  animation = GifAnimation{};
  bool decoded = false;
  // The canvas, its copies and the frame list can all run out of memory. Unwinding closes the GIF
  // through GifFile, and the caller sees an ordinary failure.
  try {
    decoded = Decode(data, size, animation);
  } catch (const std::bad_alloc&) {
    decoded = false;
  }
  if (!decoded) animation = GifAnimation{};
  return decoded;
}

}  // namespace picture_ex
