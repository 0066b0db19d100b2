// Paints the launcher's artwork and writes the files its resource script
// compiles in: the skin, the button strips, the progress animations and the
// icon. Nothing here depends on the time or on chance, so running it again
// writes the same files.
//
//   generate_artwork <output folder> [--preview <png>] [--composed <png>]
//
// --preview writes the skin with the dialog's control rectangles drawn on top,
// --composed the skin with the buttons and bars in place, both over a
// checkerboard that shows the transparent parts.
#include <cstdio>
#include <string>
#include <vector>

#include "button_art.h"
#include "dialog_layout.h"
#include "icon_art.h"
#include "image_files.h"
#include "progress_art.h"
#include "skin_art.h"

namespace artwork {
namespace {

struct AlphaCounts {
  size_t transparent = 0;
  size_t partial = 0;
  size_t total = 0;
};

AlphaCounts CountAlpha(const std::vector<std::uint8_t>& rgba) {
  AlphaCounts counts;
  for (size_t i = 3; i < rgba.size(); i += 4) {
    ++counts.total;
    if (rgba[i] == 0) ++counts.transparent;
    else if (rgba[i] < 255) ++counts.partial;
  }
  return counts;
}

// The dialog over the skin is transparent where it is magenta; a skin pixel
// of exactly that colour would not show up in screenshots as the artwork, and
// keeps the two colour spaces apart, so it is moved by one step.
size_t RemoveMagenta(std::vector<std::uint8_t>& rgba) {
  size_t moved = 0;
  for (size_t i = 0; i < rgba.size(); i += 4) {
    if (rgba[i + 3] != 0 && rgba[i] == 255 && rgba[i + 1] == 0 && rgba[i + 2] == 255) {
      rgba[i + 1] = 1;
      ++moved;
    }
  }
  return moved;
}

std::string Join(const std::string& folder, const std::string& name) { return folder + "/" + name; }

bool EndsWith(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

Canvas Checkerboard(int width, int height) {
  Canvas canvas(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      bool light = ((x / 16) + (y / 16)) % 2 == 0;
      canvas.SetPixel(x, y, light ? Rgb(170, 170, 176) : Rgb(120, 120, 128));
    }
  }
  return canvas;
}

void Overlay(Canvas& target, const std::vector<std::uint8_t>& rgba) {
  for (int y = 0; y < target.Height(); ++y) {
    for (int x = 0; x < target.Width(); ++x) {
      const std::uint8_t* p = &rgba[(static_cast<size_t>(y) * target.Width() + x) * 4];
      target.Blend(x, y, Rgb(p[0], p[1], p[2], p[3] / 255.0f));
    }
  }
}

void OutlineRect(Canvas& canvas, const Rect& r, Color color) {
  for (int x = r.left; x < r.right; ++x) {
    canvas.Blend(x, r.top, color);
    canvas.Blend(x, r.bottom - 1, color);
  }
  for (int y = r.top; y < r.bottom; ++y) {
    canvas.Blend(r.left, y, color);
    canvas.Blend(r.right - 1, y, color);
  }
}

bool WriteCanvas(const std::string& path, const Canvas& canvas) {
  return WritePng(path, canvas.Width(), canvas.Height(), canvas.ToRgba8());
}

// Draws frame `frame` of a strip at its button's place, leaving key pixels
// undrawn as the launcher does.
void PlaceStrip(Canvas& canvas, const ButtonStrip& strip, int frame) {
  Rect place = ControlRect(strip.control_id);
  int frame_width = strip.width / 4;
  for (int y = 0; y < strip.height; ++y) {
    for (int x = 0; x < frame_width; ++x) {
      Rgb8 c = strip.pixels[static_cast<size_t>(y) * strip.width + frame * frame_width + x];
      if (c != strip.key) canvas.SetPixel(place.left + x, place.top + y, Rgb(c.r, c.g, c.b));
    }
  }
}

int Run(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <output folder> [--preview <png>] [--composed <png>]\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  std::string preview_path, composed_path;
  for (int i = 2; i + 1 < argc; i += 2) {
    std::string option = argv[i];
    if (option == "--preview") preview_path = argv[i + 1];
    else if (option == "--composed") composed_path = argv[i + 1];
    else {
      std::fprintf(stderr, "unknown option %s\n", option.c_str());
      return 2;
    }
  }

  Canvas skin = PaintSkin();
  std::vector<std::uint8_t> skin_rgba = skin.ToRgba8();
  size_t moved = RemoveMagenta(skin_rgba);
  if (!WritePng(Join(folder, "skin.png"), kSkinWidth, kSkinHeight, skin_rgba)) {
    std::fprintf(stderr, "cannot write skin.png\n");
    return 1;
  }
  AlphaCounts counts = CountAlpha(skin_rgba);
  std::printf("skin.png: %zu of %zu pixels transparent (%.1f%%), %zu partly (%.1f%%), %zu magenta moved\n",
              counts.transparent, counts.total, 100.0 * counts.transparent / counts.total, counts.partial,
              100.0 * counts.partial / counts.total, moved);

  std::vector<ButtonStrip> strips = PaintButtonStrips(skin);
  for (const ButtonStrip& strip : strips) {
    std::string path = Join(folder, strip.file_name);
    bool written = EndsWith(strip.file_name, ".bmp") ? WriteBmp(path, strip.width, strip.height, strip.pixels)
                                                     : WriteGif(path, strip.width, strip.height, strip.pixels, strip.key);
    if (!written) {
      std::fprintf(stderr, "cannot write %s\n", strip.file_name.c_str());
      return 1;
    }
    std::printf("%s: %d x %d\n", strip.file_name.c_str(), strip.width, strip.height);
  }

  auto current = PaintProgressFrames(BarKind::kCurrent);
  auto total = PaintProgressFrames(BarKind::kTotal);
  if (!WriteGifAnimation(Join(folder, "current_bar.gif"), kBarWidth, kBarHeight, current,
                         kBarFrameDelayCentiseconds) ||
      !WriteGifAnimation(Join(folder, "total_bar.gif"), kBarWidth, kBarHeight, total, kBarFrameDelayCentiseconds)) {
    std::fprintf(stderr, "cannot write the progress animations\n");
    return 1;
  }
  std::printf("current_bar.gif: %zu frames, total_bar.gif: %zu frames\n", current.size(), total.size());

  if (!WriteIco(Join(folder, "launcher.ico"), PaintIconImages())) {
    std::fprintf(stderr, "cannot write launcher.ico\n");
    return 1;
  }

  if (!preview_path.empty()) {
    Canvas preview = Checkerboard(kSkinWidth, kSkinHeight);
    Overlay(preview, skin_rgba);
    for (const ControlPlace& place : DialogControls()) OutlineRect(preview, place.pixels, Rgb(0, 255, 255, 0.85f));
    if (!WriteCanvas(preview_path, preview)) return 1;
  }
  if (!composed_path.empty()) {
    Canvas composed = Checkerboard(kSkinWidth, kSkinHeight);
    Overlay(composed, skin_rgba);
    for (const ButtonStrip& strip : strips) {
      if (strip.file_name != "start.gif") PlaceStrip(composed, strip, 0);
    }
    for (auto [id, frames] : {std::make_pair(IDC_PICTURE_CURRENT, &current), std::make_pair(IDC_PICTURE_TOTAL, &total)}) {
      Rect bar = ControlRect(id);
      int shown = id == IDC_PICTURE_CURRENT ? bar.Width() * 62 / 100 : bar.Width() * 35 / 100;
      for (int y = 0; y < kBarHeight; ++y) {
        for (int x = 0; x < shown; ++x) {
          Rgb8 c = (*frames)[0][static_cast<size_t>(y) * kBarWidth + x];
          composed.SetPixel(bar.left + x, bar.top + y, Rgb(c.r, c.g, c.b));
        }
      }
    }
    if (!WriteCanvas(composed_path, composed)) return 1;
  }
  return 0;
}

}  // namespace
}  // namespace artwork

int main(int argc, char** argv) { return artwork::Run(argc, argv); }
