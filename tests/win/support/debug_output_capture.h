// The texts written to the debug output while the object lives: where every
// launcher log entry goes as well.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/debug_output.h"

namespace win_test {

class DebugOutputCapture {
 public:
  DebugOutputCapture() {
    Texts().clear();
    platform::SetDebugOutputListener(&Keep);
  }
  ~DebugOutputCapture() { platform::SetDebugOutputListener(nullptr); }
  DebugOutputCapture(const DebugOutputCapture&) = delete;
  DebugOutputCapture& operator=(const DebugOutputCapture&) = delete;

  // How many times exactly this text was written.
  size_t Count(const std::wstring& text) const {
    size_t count = 0;
    for (const std::wstring& seen : Texts()) count += seen == text ? 1 : 0;
    return count;
  }

 private:
  static std::vector<std::wstring>& Texts() {
    static std::vector<std::wstring> texts;
    return texts;
  }
  static void Keep(std::wstring_view text) { Texts().emplace_back(text); }
};

}  // namespace win_test
