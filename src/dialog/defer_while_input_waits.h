// When the work that the dialog starts after its first paint (the notice
// pages) may run: not while the player's input waits in the queue, so that
// the first keys typed into the ID box are taken before it, and never later
// than kLongestWaitMs after the first try, so that a held key cannot keep
// the pages away.
#pragma once

#include <cstdint>
#include <optional>

class DeferWhileInputWaits {
 public:
  static constexpr std::uint64_t kLongestWaitMs = 1000;

  // One try at `now_ms`: true once, when the work is to run now; false while
  // it waits for the input to be taken, and on every try after it ran.
  bool ShouldRunNow(bool input_pending, std::uint64_t now_ms);

 private:
  std::optional<std::uint64_t> first_try_ms_;
  bool ran_ = false;
};
