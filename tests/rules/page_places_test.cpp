/*
 * Checks how a place moves through four pages, all spreads but page 2, when steps go by halves or
 * by whole pages. A walk repeats one step from its own last place until there is none, and the
 * whole path is compared, so both the order of halves and the stop at either end are tested.
 */
#include "viewer/rules/page_places.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using enum PageHalf;

// Two spreads, a page of another name, and a spread.
constexpr int kCount = 4;
bool spread(int index) { return index != 2; }

std::vector<PagePlace> walked(PagePlace from, int step, bool halves)
{
    std::vector<PagePlace> seen{from};
    while (std::optional<PagePlace> next = place_steps_away(seen.back(), step, kCount, halves, spread))
        seen.push_back(*next);
    return seen;
}

}  // namespace

TEST(PagePlaces, TheOnePageViewStepsThroughSpreadsByHalvesAndOverOtherPagesWhole)
{
    const std::vector<PagePlace> on{{0, left}, {0, right}, {1, left}, {1, right}, {2, left}, {3, left}, {3, right}};
    EXPECT_EQ(walked(first_place(), 1, true), on);
    // On the way back page 2 is entered at its right half, on the way forward at its left: an
    // undivided page takes the half it is reached from.
    const std::vector<PagePlace> back{{3, right}, {3, left}, {2, right}, {1, right}, {1, left}, {0, right}, {0, left}};
    EXPECT_EQ(walked(last_place(kCount, true), -1, true), back);
    EXPECT_EQ(place_steps_away({0, left}, 3, kCount, true, spread), PagePlace({1, right}));
    // One step reaches the right half of page 3 and the second has nowhere to go; the result is no
    // place, not the last one.
    EXPECT_EQ(place_steps_away({3, left}, 2, kCount, true, spread), std::nullopt) << "past the end";
}

TEST(PagePlaces, WholeSpreadsStepAPageAtATime)
{
    const std::vector<PagePlace> on{{0, left}, {1, left}, {2, left}, {3, left}};
    EXPECT_EQ(walked(first_place(), 1, false), on);
    EXPECT_EQ(last_place(kCount, false), PagePlace({3, left}));
    EXPECT_EQ(place_before({2, left}, kCount, false, spread), PagePlace({1, left}));
    EXPECT_EQ(place_before({0, left}, kCount, false, spread), std::nullopt);
    EXPECT_EQ(place_after({1, right}, kCount, false, spread), PagePlace({2, left})) << "a half counts for nothing";
}
