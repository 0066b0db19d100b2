/*
 * Grants a single run: at once without pending input, otherwise after a bounded wait.
 */
#include "dialog/defer_while_input_waits.h"

bool DeferWhileInputWaits::ShouldRunNow(bool input_pending, std::uint64_t now_ms) {
  if (ran_) return false;
  if (!first_try_ms_) first_try_ms_ = now_ms;
  // First tried at 5000 with input still pending: 5999 waits, 6000 runs.
  const bool waited_longest = now_ms - *first_try_ms_ >= kLongestWaitMs;
  if (input_pending && !waited_longest) return false;
  ran_ = true;
  return true;
}
