#include "dialog/template_control_match.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using fixed_dpi::kNoControl;
using fixed_dpi::MatchItemsToChildren;

std::vector<DialogItemTemplate> ItemsWithIds(const std::vector<uint32_t>& ids) {
  std::vector<DialogItemTemplate> items;
  for (uint32_t id : ids) {
    DialogItemTemplate item;
    item.id = id;
    items.push_back(item);
  }
  return items;
}

TEST(TemplateControlMatch, MatchesItemsToChildrenByTheirWalk) {
  struct Case {
    const char* name;
    std::vector<uint32_t> item_ids;
    std::vector<uint32_t> child_ids;
    std::vector<int> matches;
  } cases[] = {
      {"children in template order", {1016, 1017, 1010}, {1016, 1017, 1010}, {0, 1, 2}},
      // Each search runs on from the last control found; when that fails,
      // the first child with the id is taken.
      {"children in reverse order", {1, 2, 3}, {3, 2, 1}, {2, 1, 0}},
      {"the later of two equal ids after the last found", {1, 2}, {2, 1, 2}, {1, 2}},
      // After an item without a control the search starts from the first
      // child again, so the first 2 is found, not the one after 1.
      {"an item without a control", {1, 99, 2}, {2, 1, 2}, {1, kNoControl, 0}},
      {"a dialog without children", {1, 2}, {}, {kNoControl, kNoControl}},
      {"a template without items", {}, {1, 2}, {}},
  };
  for (const Case& test_case : cases) {
    SCOPED_TRACE(test_case.name);
    EXPECT_EQ(MatchItemsToChildren(ItemsWithIds(test_case.item_ids), test_case.child_ids), test_case.matches);
  }
}

}  // namespace
