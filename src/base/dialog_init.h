// Dialog initialisation data (resource type RT_DLGINIT, 240, named as its
// dialog template): records of a control id, a message and that message's
// data. Resource compilers store an ActiveX control's persisted state here
// and the initial entries of list and combo boxes (LB_ADDSTRING,
// CB_ADDSTRING with narrow texts).
//
// Layout, little-endian: control id (16 bits), message (16 bits), data length
// (32 bits), the data; repeated; a control id of 0 ends the list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr uint16_t kDialogInitResourceType = 240;

struct DialogInitRecord {
  uint16_t control_id = 0;
  uint16_t message = 0;
  std::vector<uint8_t> data;
};

bool operator==(const DialogInitRecord& a, const DialogInitRecord& b);

// False, with `records` emptied, when a record runs past the end. Data after
// the closing 0 is ignored; a list without the closing 0 is accepted up to its
// last whole record. No bytes at all are an empty list.
bool ReadDialogInit(const uint8_t* bytes, size_t size, std::vector<DialogInitRecord>& records);

// The records and the closing 0. False, with `bytes` untouched, for a record
// of control id 0 (it would end the list) or of 4 GiB of data or more.
bool WriteDialogInit(const std::vector<DialogInitRecord>& records, std::vector<uint8_t>& bytes);
