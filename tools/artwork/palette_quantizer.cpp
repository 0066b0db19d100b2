/*
 * Reduces images to a palette of at most 256 colours and maps their pixels to its indices.
 * BuildPalette counts the colours of all images together and keeps them unchanged if they fit;
 * otherwise MedianCut groups and averages them. MapToPalette then looks up the nearest entry for
 * each pixel. Both need the same key, because the key is stored last and found by that position.
 * Ordered maps and a full sort order make the result repeatable.
 */
#include "palette_quantizer.h"

#include <algorithm>
#include <map>

namespace artwork {
namespace {

struct Entry {
  Rgb8 color;
  std::uint64_t count;
};

std::uint32_t Pack(Rgb8 c) { return (static_cast<std::uint32_t>(c.r) << 16) | (c.g << 8) | c.b; }

int Channel(Rgb8 c, int channel) { return channel == 0 ? c.r : channel == 1 ? c.g : c.b; }

struct Box {
  std::vector<Entry> entries;
  std::uint64_t population = 0;
  int widest_channel = 0;
  int range = 0;

  // Has to run again whenever the entries change, since splitting and averaging rely on these
  // figures.
  void Measure() {
    population = 0;
    // Starting below zero lets even a single-colour box record a channel; on a tie the earlier
    // channel wins.
    range = -1;
    for (int channel = 0; channel < 3; ++channel) {
      int low = 255, high = 0;
      for (const Entry& e : entries) {
        low = std::min(low, Channel(e.color, channel));
        high = std::max(high, Channel(e.color, channel));
      }
      if (high - low > range) {
        range = high - low;
        widest_channel = channel;
      }
    }
    for (const Entry& e : entries) population += e.count;
  }

  Rgb8 Average() const {
    double r = 0, g = 0, b = 0;
    for (const Entry& e : entries) {
      r += static_cast<double>(e.color.r) * e.count;
      g += static_cast<double>(e.color.g) * e.count;
      b += static_cast<double>(e.color.b) * e.count;
    }
    // Adding 0.5 before the cast rounds to nearest: one pixel of 10 and three of 20 average 17.5
    // and give 18.
    auto round = [&](double v) { return static_cast<std::uint8_t>(std::min(255.0, v / population + 0.5)); };
    return {round(r), round(g), round(b)};
  }
};

// Splits boxes until `budget` colours are reached: always the box whose
// widest channel range times its population is largest, at its weighted
// median along that channel.
std::vector<Rgb8> MedianCut(std::vector<Entry> entries, size_t budget) {
  std::vector<Box> boxes(1);
  boxes[0].entries = std::move(entries);
  boxes[0].Measure();
  while (boxes.size() < budget) {
    size_t pick = boxes.size();
    double best = 0;
    for (size_t i = 0; i < boxes.size(); ++i) {
      if (boxes[i].entries.size() < 2) continue;
      double score = static_cast<double>(boxes[i].range) * static_cast<double>(boxes[i].population);
      if (score > best) {
        best = score;
        pick = i;
      }
    }
    // No box has two colours left to separate, so the palette stays below the budget.
    if (pick == boxes.size()) break;
    Box& box = boxes[pick];
    int channel = box.widest_channel;
    std::sort(box.entries.begin(), box.entries.end(), [channel](const Entry& a, const Entry& b) {
      int ca = Channel(a.color, channel), cb = Channel(b.color, channel);
      // Colours within a box are distinct, so the packed value settles every tie.
      return ca != cb ? ca < cb : Pack(a.color) < Pack(b.color);
    });
    std::uint64_t half = box.population / 2, running = 0;
    size_t split = 1;
    // Stops before the last entry so that both halves get at least one colour. Counts 1, 1, 6 have
    // half 4, which is not reached, and split after the second entry; counts 5, 1, 1 split after
    // the first.
    for (size_t i = 0; i + 1 < box.entries.size(); ++i) {
      running += box.entries[i].count;
      split = i + 1;
      if (running >= half) break;
    }
    Box upper;
    upper.entries.assign(box.entries.begin() + static_cast<std::ptrdiff_t>(split), box.entries.end());
    box.entries.resize(split);
    // Measured before push_back, which may reallocate the vector and invalidate this reference.
    box.Measure();
    upper.Measure();
    boxes.push_back(std::move(upper));
  }
  std::vector<Rgb8> colors;
  for (const Box& box : boxes) colors.push_back(box.Average());
  return colors;
}

// Weighted so that green differences count most and blue least. The largest result is 9 * 255 *
// 255 = 585225, well within an int.
int DistanceSquared(Rgb8 a, Rgb8 b) {
  int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

}  // namespace

Palette BuildPalette(const std::vector<const std::vector<Rgb8>*>& images, std::optional<Rgb8> key) {
  std::map<std::uint32_t, std::uint64_t> histogram;
  for (const std::vector<Rgb8>* image : images) {
    for (Rgb8 c : *image) {
      // Key pixels are left out so that they neither use up a slot nor tint an average.
      if (key && c == *key) continue;
      ++histogram[Pack(c)];
    }
  }
  std::vector<Entry> entries;
  for (const auto& [packed, count] : histogram) {
    entries.push_back({{static_cast<std::uint8_t>(packed >> 16), static_cast<std::uint8_t>(packed >> 8),
                        static_cast<std::uint8_t>(packed)},
                       count});
  }
  // With a key, one of the 256 indices is reserved for it.
  size_t budget = key ? 255 : 256;
  Palette palette;
  if (entries.size() <= budget) {
    for (const Entry& e : entries) palette.colors.push_back(e.color);
  } else {
    palette.colors = MedianCut(std::move(entries), budget);
  }
  if (key) {
    // An averaged colour may land on the key: move it by one step.
    for (Rgb8& c : palette.colors) {
      if (c == *key) c.g = static_cast<std::uint8_t>(c.g == 255 ? 254 : c.g + 1);
    }
    palette.colors.push_back(*key);
  }
  // Without any pixels or key, one black entry keeps the palette from being empty, which the index
  // arithmetic in MapToPalette depends on.
  if (palette.colors.empty()) palette.colors.push_back({0, 0, 0});
  return palette;
}

std::vector<std::uint8_t> MapToPalette(const std::vector<Rgb8>& image, const Palette& palette,
                                       std::optional<Rgb8> key) {
  std::map<std::uint32_t, std::uint8_t> cache;
  std::vector<std::uint8_t> indices(image.size());
  size_t key_index = palette.colors.size() - 1;
  for (size_t i = 0; i < image.size(); ++i) {
    Rgb8 c = image[i];
    if (key && c == *key) {
      indices[i] = static_cast<std::uint8_t>(key_index);
      continue;
    }
    // Each distinct colour searches the palette once; repeats take the remembered index.
    auto found = cache.find(Pack(c));
    if (found != cache.end()) {
      indices[i] = found->second;
      continue;
    }
    size_t best = 0;
    int best_distance = 1 << 30;
    for (size_t p = 0; p < palette.colors.size(); ++p) {
      // A colour merely close to the key must not turn into it.
      if (key && p == key_index) continue;
      int d = DistanceSquared(c, palette.colors[p]);
      // Equal distances keep the lower index.
      if (d < best_distance) {
        best_distance = d;
        best = p;
      }
    }
    indices[i] = static_cast<std::uint8_t>(best);
    cache.emplace(Pack(c), indices[i]);
  }
  return indices;
}

}  // namespace artwork
