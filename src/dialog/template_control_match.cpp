/*
 * Pairs template items with child windows in one pass that remembers where the last match ended,
 * so repeated ids pair up in order.
 */
#include "dialog/template_control_match.h"

#include <algorithm>
#include <iterator>

namespace fixed_dpi {

std::vector<int> MatchItemsToChildren(const std::vector<DialogItemTemplate>& items,
                                      const std::vector<uint32_t>& child_ids) {
  std::vector<int> matches;
  matches.reserve(items.size());
  auto search_from = child_ids.begin();
  for (const DialogItemTemplate& item : items) {
    auto found = std::find(search_from, child_ids.end(), item.id);
    // With children 5, 7, 5 and items 5, 5, 5 the matches are 0, 2 and, through this second
    // search, 0 again.
    if (found == child_ids.end()) found = std::find(child_ids.begin(), child_ids.end(), item.id);
    if (found == child_ids.end()) {
      matches.push_back(kNoControl);
      search_from = child_ids.begin();
      continue;
    }
    matches.push_back(static_cast<int>(std::distance(child_ids.begin(), found)));
    search_from = std::next(found);
  }
  return matches;
}

}  // namespace fixed_dpi
