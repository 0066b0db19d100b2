/*
 * Cuts the broken first line: "ab\ncd" gives "cd", "ab\n" gives nothing.
 */
#include "platform/plain_files.h"

namespace platform {

std::string_view FromFirstWholeLine(std::string_view end) {
  const size_t line_feed = end.find('\n');
  return line_feed == std::string_view::npos ? end : end.substr(line_feed + 1);
}

}  // namespace platform
