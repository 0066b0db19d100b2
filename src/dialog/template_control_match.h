// Which of a dialog's child windows each template item lays out. The
// fixed-DPI layout walks the template's items and the dialog's children side
// by side; the walk is kept here, over plain control ids, so that the Win32
// half only enumerates the direct children (GetWindow GW_CHILD, then
// GW_HWNDNEXT), passes their ids (GetDlgCtrlID as 32 bits) and acts on the
// answer.
//
// For each item, in order: search the children from the one after the last
// control found (from the first child for the first item), and when none of
// those has the item's id, take the first child with that id (as GetDlgItem
// does). An item without any such child gets kNoControl, and the next item's
// search starts again from the first child.
#pragma once

#include <cstdint>
#include <vector>

#include "base/dialog_template.h"

namespace fixed_dpi {

constexpr int kNoControl = -1;

// One entry per item: an index into `child_ids` (children in Z order) or
// kNoControl.
std::vector<int> MatchItemsToChildren(const std::vector<DialogItemTemplate>& items,
                                      const std::vector<uint32_t>& child_ids);

}  // namespace fixed_dpi
