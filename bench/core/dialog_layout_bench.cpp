// Reading the launcher dialog's template 102 and laying its items out at the
// fixed 96-DPI units, the arithmetic half of the fixed-DPI layout.
#include <benchmark/benchmark.h>

#if defined(BENCH_DIALOG_RES)

#include <vector>

#include "bench_files.h"
#include "base/dialog_template.h"
#include "dialog/fixed_dpi_arithmetic.h"
#include "resource_file.h"
#include "resources/resource.h"

namespace {

// The dialog font's base units at 96 DPI (Tahoma 8 points: 6 across, 13 down).
constexpr fixed_dpi::BaseUnits kUnitsAt96Dpi{6, 13};

const std::vector<uint8_t>& TemplateBytes() {
  static const std::vector<uint8_t> bytes = bench::FindResource(
      bench::ReadFileBytes(BENCH_DIALOG_RES), bench::kResourceTypeDialog, IDD_VERADOVAZEZEV_DIALOG);
  return bytes;
}

void BM_ReadDialogTemplate(benchmark::State& state) {
  const std::vector<uint8_t>& bytes = TemplateBytes();
  DialogTemplate probe;
  if (!ReadDialogTemplate(bytes.data(), bytes.size(), probe)) {
    state.SkipWithError("template 102 does not read");
    return;
  }
  for (auto _ : state) {
    DialogTemplate dialog;
    benchmark::DoNotOptimize(ReadDialogTemplate(bytes.data(), bytes.size(), dialog));
    benchmark::DoNotOptimize(dialog.items.data());
  }
  state.counters["items"] = static_cast<double>(probe.items.size());
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_ReadDialogTemplate)->Unit(benchmark::kMicrosecond);

// Read, then the layout font, the client size and every item's rectangle.
void BM_ReadAndLayOutDialog(benchmark::State& state) {
  const std::vector<uint8_t>& bytes = TemplateBytes();
  for (auto _ : state) {
    DialogTemplate dialog;
    if (!ReadDialogTemplate(bytes.data(), bytes.size(), dialog)) {
      state.SkipWithError("template 102 does not read");
      break;
    }
    fixed_dpi::LayoutFontParameters font = fixed_dpi::LayoutFontFor(dialog, 96.0);
    benchmark::DoNotOptimize(font);
    fixed_dpi::PixelSize client = fixed_dpi::ClientSizeFor(dialog, kUnitsAt96Dpi);
    benchmark::DoNotOptimize(client);
    for (const DialogItemTemplate& item : dialog.items) {
      if (fixed_dpi::KeepsOwnRect(item.style)) continue;
      fixed_dpi::PixelRect rect = fixed_dpi::ItemRectFor(item, kUnitsAt96Dpi);
      benchmark::DoNotOptimize(rect);
    }
  }
}
BENCHMARK(BM_ReadAndLayOutDialog)->Unit(benchmark::kMicrosecond);

// The arithmetic alone over the items already read.
void BM_LayOutDialogItems(benchmark::State& state) {
  const std::vector<uint8_t>& bytes = TemplateBytes();
  DialogTemplate dialog;
  if (!ReadDialogTemplate(bytes.data(), bytes.size(), dialog)) {
    state.SkipWithError("template 102 does not read");
    return;
  }
  for (auto _ : state) {
    for (const DialogItemTemplate& item : dialog.items) {
      fixed_dpi::PixelRect rect = fixed_dpi::ItemRectFor(item, kUnitsAt96Dpi);
      benchmark::DoNotOptimize(rect);
    }
  }
}
BENCHMARK(BM_LayOutDialogItems)->Unit(benchmark::kNanosecond);

}  // namespace

#endif  // BENCH_DIALOG_RES
