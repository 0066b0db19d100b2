/*
 * Passes each text to the system first, then to the one registered listener, if there is one.
 */
#include "platform/debug_output.h"

#include <atomic>

#include "platform/text_encoding.h"

namespace platform {
namespace {
std::atomic<DebugOutputListener> g_listener{nullptr};
}

void SetDebugOutputListener(DebugOutputListener listener) { g_listener.store(listener); }

void WriteDebugOutput(std::wstring_view text) {
  SystemDebugOutput(text);
  // One load into a local, so a concurrent reset to null cannot slip between the test and the
  // call.
  if (DebugOutputListener listener = g_listener.load()) listener(text);
}

void WriteDebugOutputNarrow(std::string_view text) { WriteDebugOutput(AnsiToWide(text)); }

}  // namespace platform
