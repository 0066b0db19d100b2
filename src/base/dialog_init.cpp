/*
 * Converts dialog initialisation records between a flat byte list and a vector. Both directions
 * build into a local and hand it over as their last step, so a failure never leaves half a list
 * with the caller.
 */
#include "base/dialog_init.h"

#include <limits>

#include "base/little_endian.h"

bool operator==(const DialogInitRecord& a, const DialogInitRecord& b) {
  return a.control_id == b.control_id && a.message == b.message && a.data == b.data;
}

bool ReadDialogInit(const uint8_t* bytes, size_t size, std::vector<DialogInitRecord>& records) {
  records.clear();
  if (bytes == nullptr) return size == 0;
  LittleEndianReader reader(bytes, size);
  std::vector<DialogInitRecord> read;
  for (;;) {
    uint16_t control_id = 0;
    // Running out of bytes here ends the list just as a 0 does, even with one stray byte left.
    // Once an id has been read, a missing field is an error instead.
    if (!reader.ReadU16(control_id) || control_id == 0) break;
    DialogInitRecord record;
    record.control_id = control_id;
    uint32_t length = 0;
    if (!reader.ReadU16(record.message) || !reader.ReadU32(length) || !reader.ReadBytes(length, record.data)) {
      return false;
    }
    read.push_back(std::move(record));
  }
  records = std::move(read);
  return true;
}

bool WriteDialogInit(const std::vector<DialogInitRecord>& records, std::vector<uint8_t>& bytes) {
  LittleEndianWriter writer;
  for (const DialogInitRecord& record : records) {
    if (record.control_id == 0 || record.data.size() > std::numeric_limits<uint32_t>::max()) return false;
    writer.U16(record.control_id);
    writer.U16(record.message);
    writer.U32(static_cast<uint32_t>(record.data.size()));
    writer.Bytes(record.data);
  }
  writer.U16(0);
  bytes = writer.Take();
  return true;
}
