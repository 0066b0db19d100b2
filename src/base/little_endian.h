// Little-endian fields over a bounded byte buffer, for the resource formats
// that the base library reads and writes. Every read checks what is left
// first, so a hostile count or an unterminated field ends in a refusal and no
// read leaves [bytes, bytes + size).
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class LittleEndianReader {
 public:
  LittleEndianReader(const uint8_t* bytes, size_t size) : bytes_(bytes), size_(size) {}

  size_t Remaining() const { return offset_ < size_ ? size_ - offset_ : 0; }

  bool ReadU8(uint8_t& value) {
    if (Remaining() < 1) return false;
    value = bytes_[offset_++];
    return true;
  }
  bool ReadU16(uint16_t& value) {
    if (Remaining() < 2) return false;
    value = static_cast<uint16_t>(bytes_[offset_] | (bytes_[offset_ + 1] << 8));
    offset_ += 2;
    return true;
  }
  bool ReadI16(int16_t& value) {
    uint16_t raw = 0;
    if (!ReadU16(raw)) return false;
    value = static_cast<int16_t>(raw);
    return true;
  }
  bool ReadU32(uint32_t& value) {
    if (Remaining() < 4) return false;
    uint16_t low = 0;
    uint16_t high = 0;
    ReadU16(low);
    ReadU16(high);
    value = static_cast<uint32_t>(low) | (static_cast<uint32_t>(high) << 16);
    return true;
  }
  bool ReadBytes(size_t count, std::vector<uint8_t>& data) {
    if (Remaining() < count) return false;
    data.assign(bytes_ + offset_, bytes_ + offset_ + count);
    offset_ += count;
    return true;
  }
  // Moves to the next 4-byte boundary from the buffer's start. It may pass
  // the end; the next read then fails.
  void AlignTo4() { offset_ = (offset_ + 3) & ~static_cast<size_t>(3); }

 private:
  const uint8_t* bytes_;
  size_t size_;
  size_t offset_ = 0;
};

class LittleEndianWriter {
 public:
  void U8(uint8_t value) { bytes_.push_back(value); }
  void U16(uint16_t value) {
    U8(static_cast<uint8_t>(value & 0xFF));
    U8(static_cast<uint8_t>(value >> 8));
  }
  void I16(int16_t value) { U16(static_cast<uint16_t>(value)); }
  void U32(uint32_t value) {
    U16(static_cast<uint16_t>(value & 0xFFFF));
    U16(static_cast<uint16_t>(value >> 16));
  }
  void Bytes(const std::vector<uint8_t>& data) { bytes_.insert(bytes_.end(), data.begin(), data.end()); }
  // Pads with zeros to the next 4-byte boundary from the start.
  void AlignTo4() {
    while (bytes_.size() % 4 != 0) bytes_.push_back(0);
  }
  std::vector<uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<uint8_t> bytes_;
};
