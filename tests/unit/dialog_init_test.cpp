/*
 * Checks that WriteDialogInit and ReadDialogInit share one byte layout for dialog control records,
 * and what they refuse. Each record is a little-endian header (control id in 2 bytes, message in
 * 2, data length in 4) and its data; a 2-byte 0 where the next id would stand ends the list. A
 * refused read leaves the list empty, a refused write leaves the output alone.
 */
#include "base/dialog_init.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr uint16_t kLoadFromStream = 0x0376;
constexpr uint16_t kInitNew = 0x0378;
constexpr uint16_t kComboAddString = 0x0143;

TEST(DialogInitCodec, RecordsRoundTripAndEndAtZero) {
  const std::vector<DialogInitRecord> records = {
      {1000, kLoadFromStream, std::vector<uint8_t>(160, 0x5A)},
      {1008, kComboAddString, {'E', 'n', 0}},
      {1001, kInitNew, {}},
  };
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(WriteDialogInit(records, bytes));
  EXPECT_EQ(bytes.size(), 8u + 160 + 8 + 3 + 8 + 2);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8),
            (std::vector<uint8_t>{0xE8, 0x03, 0x76, 0x03, 0xA0, 0x00, 0x00, 0x00}));
  bytes.push_back(0xEE);  // after the closing 0: ignored

  std::vector<DialogInitRecord> read;
  ASSERT_TRUE(ReadDialogInit(bytes.data(), bytes.size(), read));
  EXPECT_EQ(read, records);
}

TEST(DialogInitCodec, AcceptsAListWithoutItsEnd) {
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(WriteDialogInit({{1008, kComboAddString, {'E', 0}}}, bytes));
  // The record takes 10 bytes and the end mark 2, so the reader gets 10 bytes, then 11 with half
  // an end mark; both count as a finished list.
  for (size_t cut : {size_t{0}, size_t{1}}) {
    SCOPED_TRACE(cut);
    std::vector<DialogInitRecord> read;
    ASSERT_TRUE(ReadDialogInit(bytes.data(), bytes.size() - 2 + cut, read));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].data, (std::vector<uint8_t>{'E', 0}));
  }
  std::vector<DialogInitRecord> read = {{1, 2, {}}};
  EXPECT_TRUE(ReadDialogInit(nullptr, 0, read));
  EXPECT_TRUE(read.empty());
}

TEST(DialogInitCodec, RefusesARecordPastTheEnd) {
  // Control 1000, message 0x376, length 160, but only 4 bytes follow.
  const uint8_t bytes[] = {0xE8, 0x03, 0x76, 0x03, 0xA0, 0x00, 0x00, 0x00, 1, 2, 3, 4};
  std::vector<DialogInitRecord> read = {{1, 2, {}}};
  EXPECT_FALSE(ReadDialogInit(bytes, sizeof(bytes), read));
  EXPECT_TRUE(read.empty());
  EXPECT_FALSE(ReadDialogInit(bytes, 5, read)) << "a header cut short";
  EXPECT_FALSE(ReadDialogInit(nullptr, 8, read));
}

// Id 0 would read back as the end of the list and hide whatever follows it. The valid record
// before it must not reach the output either.
TEST(DialogInitCodec, RefusesToWriteControlZero) {
  std::vector<uint8_t> bytes = {0x5A};
  EXPECT_FALSE(WriteDialogInit({{1000, kInitNew, {}}, {0, kInitNew, {}}}, bytes));
  EXPECT_EQ(bytes, std::vector<uint8_t>{0x5A});
}

}  // namespace
