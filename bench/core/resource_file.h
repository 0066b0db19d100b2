// A compiled resource file (.res, as windres -O res writes it) read far
// enough to find one resource's data by numeric type and id.
#pragma once

#include <cstdint>
#include <vector>

namespace bench {

// Resource types by number.
inline constexpr uint16_t kResourceTypeDialog = 5;  // RT_DIALOG

// The data of the first resource of `type` and `id` in the file's bytes;
// empty when there is none or the file is damaged.
std::vector<uint8_t> FindResource(const std::vector<uint8_t>& file, uint16_t type, uint16_t id);

}  // namespace bench
