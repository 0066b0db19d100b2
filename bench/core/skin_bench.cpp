// The skin picture's start-up work and the progress animations' decoding:
// what the launcher does with its artwork before the first frame shows.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "bench_files.h"
#include "picture_ex/gif_animation.h"
#include "skin/png_image.h"

namespace {

const std::filesystem::path kArtwork = BENCH_ARTWORK_DIR;

const std::vector<uint8_t>& SkinBytes() {
  static const std::vector<uint8_t> bytes = bench::ReadFileBytes(kArtwork / "skin.png");
  return bytes;
}

void BM_SkinDecode(benchmark::State& state) {
  const std::vector<uint8_t>& bytes = SkinBytes();
  skin::PngImage probe;
  if (!skin::DecodePng(bytes.data(), bytes.size(), probe)) {
    state.SkipWithError("skin.png does not decode");
    return;
  }
  for (auto _ : state) {
    skin::PngImage image;
    benchmark::DoNotOptimize(skin::DecodePng(bytes.data(), bytes.size(), image));
    benchmark::DoNotOptimize(image.pixels.data());
  }
  state.counters["width"] = probe.width;
  state.counters["height"] = probe.height;
}
BENCHMARK(BM_SkinDecode)->Unit(benchmark::kMillisecond);

void BM_SkinPremultiply(benchmark::State& state) {
  const std::vector<uint8_t>& bytes = SkinBytes();
  skin::PngImage decoded;
  if (!skin::DecodePng(bytes.data(), bytes.size(), decoded)) {
    state.SkipWithError("skin.png does not decode");
    return;
  }
  skin::PngImage image = decoded;
  for (auto _ : state) {
    // The cost per pixel does not depend on the colour, so premultiplying
    // the same pixels again measures the same work.
    skin::PremultiplyAlpha(image);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(image.pixels.size()));
}
BENCHMARK(BM_SkinPremultiply)->Unit(benchmark::kMillisecond);

// Decoding and premultiplication together: the skin window's picture.
void BM_SkinDecodeAndPremultiply(benchmark::State& state) {
  const std::vector<uint8_t>& bytes = SkinBytes();
  for (auto _ : state) {
    skin::PngImage image;
    if (!skin::DecodePng(bytes.data(), bytes.size(), image)) {
      state.SkipWithError("skin.png does not decode");
      break;
    }
    skin::PremultiplyAlpha(image);
    benchmark::DoNotOptimize(image.pixels.data());
  }
}
BENCHMARK(BM_SkinDecodeAndPremultiply)->Unit(benchmark::kMillisecond);

// All frames of one progress animation composed onto its logical screen.
void BM_ComposeAnimation(benchmark::State& state, const char* file) {
  const std::vector<uint8_t> bytes = bench::ReadFileBytes(kArtwork / file);
  picture_ex::GifAnimation probe;
  if (!picture_ex::DecodeGifAnimation(bytes.data(), bytes.size(), probe)) {
    state.SkipWithError("the animation does not decode");
    return;
  }
  for (auto _ : state) {
    picture_ex::GifAnimation animation;
    benchmark::DoNotOptimize(picture_ex::DecodeGifAnimation(bytes.data(), bytes.size(), animation));
    benchmark::DoNotOptimize(animation.frames.data());
  }
  state.counters["frames"] = static_cast<double>(probe.frames.size());
  state.counters["width"] = probe.width;
  state.counters["height"] = probe.height;
}
BENCHMARK_CAPTURE(BM_ComposeAnimation, current_bar, "current_bar.gif")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ComposeAnimation, total_bar, "total_bar.gif")->Unit(benchmark::kMicrosecond);

}  // namespace
