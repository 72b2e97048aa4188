/*
 * Moves a reading place through the pages, whole or by the halves of spreads. The single steps
 * hold the turning rules, and place_steps_away repeats them until the steps run out or one gives
 * none.
 */
#include "viewer/rules/page_places.h"

std::optional<PagePlace> place_after(PagePlace at, int count, bool halves, const IsSpread& is_spread)
{
    if (halves && at.half == PageHalf::left && is_spread(at.index))
        return PagePlace{at.index, PageHalf::right};
    if (at.index + 1 >= count)
        return std::nullopt;
    return PagePlace{at.index + 1, PageHalf::left};
}

// Reading back into a spread lands on its right half, where reading on left it.
std::optional<PagePlace> place_before(PagePlace at, int count, bool halves, const IsSpread& is_spread)
{
    if (halves && at.half == PageHalf::right && is_spread(at.index))
        return PagePlace{at.index, PageHalf::left};
    // An index equal to count still steps back, to the last page; one beyond it gives none.
    if (at.index <= 0 || at.index > count)
        return std::nullopt;
    // The right half is set without asking whether that entry is a spread. On a page that is not,
    // the next step back fails the test above and goes straight to the page before.
    return PagePlace{at.index - 1, halves ? PageHalf::right : PageHalf::left};
}

std::optional<PagePlace> place_steps_away(PagePlace at, int steps, int count, bool halves, const IsSpread& is_spread)
{
    std::optional<PagePlace> place = at;
    for (; place && steps > 0; --steps)
        place = place_after(*place, count, halves, is_spread);
    for (; place && steps < 0; ++steps)
        place = place_before(*place, count, halves, is_spread);
    return place;
}

PagePlace first_place() { return {0, PageHalf::left}; }

// Needs at least one page, as a count of 0 would give index -1.
PagePlace last_place(int count, bool halves) { return {count - 1, halves ? PageHalf::right : PageHalf::left}; }
