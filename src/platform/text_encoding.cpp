#include "platform/text_encoding.h"

namespace platform {

std::string_view TruncateUtf8(std::string_view utf8, size_t max_bytes) {
  if (utf8.size() <= max_bytes) return utf8;
  // The byte at max_bytes is the first one cut off. When it continues a
  // sequence (10xxxxxx), step back to that sequence's lead byte and cut there.
  size_t end = max_bytes;
  while (end > 0 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) --end;
  return utf8.substr(0, end);
}

}  // namespace platform
