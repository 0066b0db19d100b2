// Dialog initialisation data of a dialog resource: the records and their codec
// are the base library's (base/dialog_init.h); here the messages that carry
// an ActiveX control's persisted state, and the resource's loading.
#pragma once

#include <windows.h>

#include <vector>

#include "base/dialog_init.h"

namespace framework {

// How an ActiveX control's state is stored.
constexpr WORD kOccLoadFromStream = 0x0376;
constexpr WORD kOccLoadFromStorage = 0x0377;
constexpr WORD kOccInitNew = 0x0378;
constexpr WORD kOccLoadFromStreamEx = 0x037A;
constexpr WORD kOccLoadFromStorageEx = 0x037B;

// The module's RT_DLGINIT resource of this name; empty when it has none.
std::vector<BYTE> LoadDialogInitResource(HINSTANCE module, const wchar_t* name);

}  // namespace framework
