/*
 * Finds which side of the box limits the picture, sets that side exactly and scales the other in
 * 64-bit integers.
 */
#include "viewer/pictures/fitted_size.h"

#include "viewer/pictures/zoomed_size.h"

#include <algorithm>
#include <cstdint>

namespace {

// round(side * limit / limiting_side), at least 1, in integers so that no factor is ever off by a hair.
int scaled_side(std::int64_t side, std::int64_t limit, std::int64_t limiting_side)
{
    // Half the divisor is added to round: side 5, limit 3, limiting side 6 gives (30 + 6) / 12 =
    // 3.
    return static_cast<int>(std::max<std::int64_t>(1, (2 * side * limit + limiting_side) / (2 * limiting_side)));
}

}  // namespace

QSize fitted_size(QSize picture, QSize box)
{
    const std::int64_t w = picture.width();
    const std::int64_t h = picture.height();
    const std::int64_t bw = std::max(1, box.width());
    const std::int64_t bh = std::max(1, box.height());
    if (w <= bw && h <= bh)
        return picture;
    // Compares w / bw with h / bh without dividing: 2000 x 1000 in 500 x 500 is limited by width.
    if (w * bh >= h * bw)
        return {static_cast<int>(bw), scaled_side(h, bw, w)};
    return {scaled_side(w, bh, h), static_cast<int>(bh)};
}

QSize fitted_size(QSize picture, QSize box, PageFit fit)
{
    if (fit == PageFit::whole)
        return fitted_size(picture, box);
    return zoomed_size(picture, part_fitted_scale(picture, PagePart::left_half, box));
}
