// The patch bridge's state as it lies in shared memory: one fixed-size record
// that every process loading the same kv.dll maps. Memory fresh from the
// system is all zero, and all zero is the valid starting state (nothing
// patched, no messages, no values), so nobody has to initialise it.
#pragma once

#include <cstdint>
#include <string>

namespace kv {

constexpr int kTextCapacity = 1024;  // bytes of a message, NUL included
constexpr int kKeyCapacity = 64;
constexpr int kValueCapacity = 256;
constexpr int kValueSlots = 32;

struct BridgeValue {
  char key[kKeyCapacity];
  char value[kValueCapacity];
};

// Fixed-width fields only: the record must read the same in every process.
struct BridgeRecord {
  std::int32_t current_percentage;
  std::int32_t current_state;
  std::int32_t total_state;
  std::int32_t patch_done;
  std::uint64_t launcher_window;
  char state_message[kTextCapacity];
  char error_message[kTextCapacity];
  std::int32_t value_count;
  BridgeValue values[kValueSlots];
};

// Stores `text` (null counts as empty) into a field of `capacity` bytes, cut
// so that the NUL still fits.
void StoreText(char* field, int capacity, const char* text);

// Copies a stored text into the caller's buffer of `capacity` bytes, always
// NUL-terminated and cut to fit. Returns the bytes written without the NUL;
// 0 when there is no room at all.
int CopyTextOut(const char* field, int capacity, char* buffer, int buffer_capacity);

// Sets the value of `key`, adding the key when it is new. False when the key
// is null, empty or too long, or the table is full. A null value is empty.
bool StoreValue(BridgeRecord& record, const char* key, const char* value);

// The value of `key`; empty when the key was never set.
std::string FindValue(const BridgeRecord& record, const char* key);

}  // namespace kv
