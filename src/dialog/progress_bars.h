// The dialog's progress bars, one row each. Attaching, cutting, the
// percentage texts and their colours all walk this table: a bar more is a
// row here and its controls and animation in the resources.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "dialog/launcher_controls.h"
#include "resources/resource.h"

// Where a bar's percentage comes from on each poll of the patch bridge.
enum class BarSource {
  kCurrentPatchPercentage,  // GetCurrentPatchPercentage
  kTotalFromPatchStates,    // GetCurrentPatchState of GetTotalPatchState
};

struct ProgressBarRow {
  LauncherControl picture;  // the animated picture control, cut to the percentage
  LauncherControl percent;  // the "42%" text beside it
  int animation;            // the bar's animation, a "GIF" resource
  BarSource source;
  // Whether the text follows the percentage only while the bar's animation
  // plays (the CURRENT bar's), or either way (the TOTAL bar's).
  bool text_needs_bar;
  std::uint32_t text_colour;  // a Windows colour, 0x00BBGGRR
};

inline constexpr std::array<ProgressBarRow, 2> kProgressBars{{
    {LauncherControl::kCurrentBar, LauncherControl::kCurrentPercent, IDR_GIF_CURRENT_BAR,
     BarSource::kCurrentPatchPercentage, true, 0x006BC500},  // (0, 197, 107)
    {LauncherControl::kTotalBar, LauncherControl::kTotalPercent, IDR_GIF_TOTAL_BAR,
     BarSource::kTotalFromPatchStates, false, 0x00D4962A},  // (42, 150, 212)
}};
inline constexpr std::size_t kProgressBarCount = kProgressBars.size();

// The row whose picture control is `picture`; kProgressBarCount for none.
constexpr std::size_t ProgressBarOf(LauncherControl picture) {
  for (std::size_t bar = 0; bar < kProgressBarCount; ++bar) {
    if (kProgressBars[bar].picture == picture) return bar;
  }
  return kProgressBarCount;
}
