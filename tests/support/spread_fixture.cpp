#include "tests/support/spread_fixture.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int WIDTH = 4000, HEIGHT = 2800;

std::uint8_t clipped(int level) { return std::uint8_t(std::min(level, 255)); }

Rgba spread_pixel(int x, int y)
{
    const bool ink = x % 650 < 5 || y % 460 < 5 || (x * 3 + y * 7) % 997 < 2;
    const auto alpha = std::uint8_t(std::abs(x - WIDTH / 2) < 60 ? 0 : 255);
    if (ink)
        return {0, 0, 0, alpha};
    return {clipped(x / 650 * 40 + 60), clipped(y / 460 * 30 + 80), clipped(x / 20 % 200 + 30), alpha};
}

}  // namespace

PngPicture comic_spread(bool transparent)
{
    return transparent ? rgba_picture(WIDTH, HEIGHT, spread_pixel) : rgb_picture(WIDTH, HEIGHT, spread_pixel);
}
