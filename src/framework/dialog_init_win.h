// Dialog initialisation data (resource type RT_DLGINIT, 240, with the same
// name as its dialog template): records of a control id, a message and that
// message's data. Resource compilers store an ActiveX control's persisted
// state here (WM_OCC_... messages) and the initial entries of list and combo
// boxes (LB_ADDSTRING, CB_ADDSTRING with narrow texts).
//
// Layout, little-endian: control id (16 bits), message (16 bits), data length
// (32 bits), the data; repeated; a control id of 0 ends the list.
#pragma once

#include <windows.h>

#include <cstddef>
#include <vector>

namespace framework {

constexpr WORD kRtDialogInit = 240;

// How an ActiveX control's state is stored.
constexpr WORD kOccLoadFromStream = 0x0376;
constexpr WORD kOccLoadFromStorage = 0x0377;
constexpr WORD kOccInitNew = 0x0378;
constexpr WORD kOccLoadFromStreamEx = 0x037A;
constexpr WORD kOccLoadFromStorageEx = 0x037B;

struct DialogInitRecord {
  WORD controlId = 0;
  WORD message = 0;
  std::vector<BYTE> data;
};

// False when a record runs past the end. Data after the closing 0 is ignored;
// a list without the closing 0 is accepted up to its last whole record.
bool ReadDialogInit(const void* bytes, size_t size, std::vector<DialogInitRecord>* records);
std::vector<BYTE> WriteDialogInit(const std::vector<DialogInitRecord>& records);

// The module's RT_DLGINIT resource of this name; empty when it has none.
std::vector<BYTE> LoadDialogInitResource(HINSTANCE module, const wchar_t* name);

}  // namespace framework
