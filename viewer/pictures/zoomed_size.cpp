/*
 * Scales a page's two sides independently.
 */
#include "viewer/pictures/zoomed_size.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

int zoomed_side(int side, double scale)
{
    // Clamped before narrowing to int: a side of 3 at 0.1 rounds to 0 and becomes 1.
    return int(std::clamp<long long>(std::llround(side * scale), 1, INT_MAX));
}

}  // namespace

QSize zoomed_size(QSize page, double scale)
{
    return {zoomed_side(page.width(), scale), zoomed_side(page.height(), scale)};
}
