#include "resource_file.h"

#include <cstddef>

namespace bench {
namespace {

uint32_t U32At(const std::vector<uint8_t>& bytes, size_t at) {
  return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
         static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

uint16_t U16At(const std::vector<uint8_t>& bytes, size_t at) {
  return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// A header's type or name field at `at` (within the header's end): true with
// `ordinal` for the 0xFFFF form; a string is skipped. `at` ends after it.
bool ReadOrdinalField(const std::vector<uint8_t>& bytes, size_t& at, size_t end, uint16_t& ordinal,
                      bool& is_ordinal) {
  if (at + 2 > end) return false;
  if (U16At(bytes, at) == 0xFFFF) {
    if (at + 4 > end) return false;
    ordinal = U16At(bytes, at + 2);
    is_ordinal = true;
    at += 4;
    return true;
  }
  is_ordinal = false;
  while (at + 2 <= end) {
    const uint16_t unit = U16At(bytes, at);
    at += 2;
    if (unit == 0) return true;
  }
  return false;
}

}  // namespace

// Each entry: data size, header size, type, name (each an ordinal or a
// string), then the rest of the header; the data follows the header, and
// the next entry starts on a 4-byte boundary.
std::vector<uint8_t> FindResource(const std::vector<uint8_t>& file, uint16_t type, uint16_t id) {
  size_t at = 0;
  while (at + 8 <= file.size()) {
    const size_t data_size = U32At(file, at);
    const size_t header_size = U32At(file, at + 4);
    if (header_size < 8 || at + header_size > file.size() || data_size > file.size() - at - header_size) break;
    const size_t header_end = at + header_size;
    size_t field = at + 8;
    uint16_t entry_type = 0, entry_id = 0;
    bool type_is_ordinal = false, id_is_ordinal = false;
    if (ReadOrdinalField(file, field, header_end, entry_type, type_is_ordinal) &&
        ReadOrdinalField(file, field, header_end, entry_id, id_is_ordinal) && type_is_ordinal &&
        id_is_ordinal && entry_type == type && entry_id == id) {
      const auto data = file.begin() + static_cast<std::ptrdiff_t>(header_end);
      return std::vector<uint8_t>(data, data + static_cast<std::ptrdiff_t>(data_size));
    }
    at = (header_end + data_size + 3) & ~static_cast<size_t>(3);
  }
  return {};
}

}  // namespace bench
