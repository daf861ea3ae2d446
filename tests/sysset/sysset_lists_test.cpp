#include "sysset/sysset_lists.h"

#include <gtest/gtest.h>

#include <set>

namespace rq810 {
namespace {

template <class Controls>
std::multiset<int> slotsOf(const Controls& controls) {
    std::multiset<int> slots;
    for (const auto& c : controls) {
        slots.insert(c.slot);
    }
    return slots;
}

// The window's order and the printout's are kept apart; a list added to one only would be
// missing from the printout and the comparison, or never kept within its items.
TEST(SysSetLists, BothOrdersHoldEveryListOnceAndNoSlotHasTwoControls) {
    const std::multiset<int> shown = slotsOf(SysSetListsShown);
    EXPECT_EQ(slotsOf(SysSetListsByTab), shown);
    EXPECT_EQ(std::set<int>(shown.begin(), shown.end()).size(), shown.size());
    const std::multiset<int> checks = slotsOf(SysSetChecks);
    std::multiset<int> all = shown;
    all.insert(checks.begin(), checks.end());
    EXPECT_EQ(std::set<int>(all.begin(), all.end()).size(), all.size());
}

}  // namespace
}  // namespace rq810
