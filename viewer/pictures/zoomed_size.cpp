#include "viewer/pictures/zoomed_size.h"

#include <algorithm>
#include <cmath>

QSize zoomed_size(QSize page, double scale)
{
    const auto side = [&](int length) { return std::max(1, int(std::lround(length * scale))); };
    return {side(page.width()), side(page.height())};
}
