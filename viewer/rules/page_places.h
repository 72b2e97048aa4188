#pragma once

#include <functional>
#include <optional>

// Which half of a spread the one-page view shows.
enum class PageHalf { left, right };

// Where the reader is: a page entry and, in the one-page view on a spread, its half.
struct PagePlace {
    int index = 0;
    PageHalf half = PageHalf::left;
    friend bool operator==(const PagePlace&, const PagePlace&) = default;
};

// Whether the entry at an index is a spread, which the one-page view shows by halves.
using IsSpread = std::function<bool(int)>;

// One step on or back: a page at a time, or in the one-page view (`halves`) a half at a time
// through spreads, a left half, then its right one, then the next page. None past either end.
std::optional<PagePlace> place_after(PagePlace at, int count, bool halves, const IsSpread& is_spread);
std::optional<PagePlace> place_before(PagePlace at, int count, bool halves, const IsSpread& is_spread);
// `steps` such steps, on or back by their sign; none once an end is passed.
std::optional<PagePlace> place_steps_away(PagePlace at, int steps, int count, bool halves, const IsSpread& is_spread);

// The first page's left half; the last page's right half in the one-page view.
PagePlace first_place();
PagePlace last_place(int count, bool halves);
