/*
 * Reads and writes the texts and the key table inside a bridge record. StoreValue and FindValue
 * both check the key first and then search the used slots, and texts are cut to their field.
 * Nothing here locks, so work on the shared record belongs inside SharedState::WithRecord.
 */
#include "patch_bridge/bridge_record.h"

#include <cstring>

namespace kv {
namespace {

// Length of a text in a field, never reading past the field even when a
// crashed writer left it without a NUL.
int BoundedLength(const char* field, int capacity) {
  const void* end = std::memchr(field, '\0', static_cast<size_t>(capacity));
  return end ? static_cast<int>(static_cast<const char*>(end) - field) : capacity;
}

// At most 63 bytes fit beside the NUL. Longer keys are refused, not cut, since two with the same
// start would otherwise share a slot.
bool FitsKey(const char* key) {
  if (!key || !*key) return false;
  return std::strlen(key) < static_cast<size_t>(kKeyCapacity);
}

int FindSlot(const BridgeRecord& record, const char* key) {
  int used = record.value_count;
  // The count comes from shared memory; an impossible one must not lead the search outside the
  // table.
  if (used < 0 || used > kValueSlots) used = kValueSlots;
  for (int slot = 0; slot < used; ++slot) {
    const char* stored = record.values[slot].key;
    // The length check proves there is a NUL in the field before strcmp relies on it.
    if (BoundedLength(stored, kKeyCapacity) < kKeyCapacity && std::strcmp(stored, key) == 0) return slot;
  }
  return -1;
}

}  // namespace

void StoreText(char* field, int capacity, const char* text) {
  if (capacity <= 0) return;
  size_t length = text ? std::strlen(text) : 0;
  // With a capacity of 4, "abcdef" is stored as "abc" and a NUL.
  if (length > static_cast<size_t>(capacity - 1)) length = static_cast<size_t>(capacity - 1);
  if (length) std::memcpy(field, text, length);
  field[length] = '\0';
}

int CopyTextOut(const char* field, int capacity, char* buffer, int buffer_capacity) {
  if (!buffer || buffer_capacity <= 0) return 0;
  int length = BoundedLength(field, capacity);
  if (length > buffer_capacity - 1) length = buffer_capacity - 1;
  if (length) std::memcpy(buffer, field, static_cast<size_t>(length));
  buffer[length] = '\0';
  return length;
}

bool StoreValue(BridgeRecord& record, const char* key, const char* value) {
  if (!FitsKey(key)) return false;
  int slot = FindSlot(record, key);
  if (slot < 0) {
    if (record.value_count < 0 || record.value_count >= kValueSlots) return false;
    slot = record.value_count++;
    StoreText(record.values[slot].key, kKeyCapacity, key);
  }
  StoreText(record.values[slot].value, kValueCapacity, value);
  return true;
}

std::string FindValue(const BridgeRecord& record, const char* key) {
  if (!FitsKey(key)) return {};
  int slot = FindSlot(record, key);
  if (slot < 0) return {};
  const char* value = record.values[slot].value;
  return std::string(value, static_cast<size_t>(BoundedLength(value, kValueCapacity)));
}

}  // namespace kv
