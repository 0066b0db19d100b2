/*
 * Writes debug text to standard error as UTF-8, one prefixed line per call, when the environment
 * variable is set.
 */
#include <cstdio>
#include <cstdlib>

#include "platform/debug_output.h"
#include "platform/text_encoding.h"

namespace platform {

void SystemDebugOutput(std::wstring_view text) {
  // Read once, on the first call; later changes to the environment have no effect.
  static const bool enabled = std::getenv("MARROWKICK_DEBUG_OUTPUT") != nullptr;
  if (!enabled) return;
  std::string line = WideToUtf8(text);
  std::fprintf(stderr, "[debug] %s\n", line.c_str());
}

}  // namespace platform
