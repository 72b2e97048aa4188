/*
 * Generates large comic-like pages from arithmetic on the coordinates, so the same size gives the
 * same pixels. The smaller page is returned as a picture to be encoded later, while the huge one
 * is encoded row by row into its file.
 */
#include "tests/support/spread_fixture.h"

#include "tests/support/png_writer.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int WIDTH = 4000, HEIGHT = 2800;

std::uint8_t clipped(int level) { return std::uint8_t(std::min(level, 255)); }

Rgba spread_pixel(int x, int y)
{
    const bool ink = x % 650 < 5 || y % 460 < 5 || (x * 3 + y * 7) % 997 < 2;
    // Transparent for x from 1941 to 2059; the RGB variant ignores this value.
    const auto alpha = std::uint8_t(std::abs(x - WIDTH / 2) < 60 ? 0 : 255);
    if (ink)
        return {0, 0, 0, alpha};
    // The last panel column would reach 6 * 40 + 60 = 300, hence the clipping to 255.
    return {clipped(x / 650 * 40 + 60), clipped(y / 460 * 30 + 80), clipped(x / 20 % 200 + 30), alpha};
}

}  // namespace

PngPicture comic_spread(bool transparent)
{
    return transparent ? rgba_picture(WIDTH, HEIGHT, spread_pixel) : rgb_picture(WIDTH, HEIGHT, spread_pixel);
}

// Panels of flat colour with ink lines, zlib at its fastest level to write.
void write_huge_spread(const std::filesystem::path& file, std::uint32_t width, std::uint32_t height)
{
    const PngFormat format{width, height, 6, 8, false, {}, {}, {}};
    write_png(file, format, [&](std::uint32_t y, std::uint8_t* row) {
        for (std::uint32_t x = 0; x < width; ++x, row += 4) {
            const bool ink = x % 701 < 6 || y % 503 < 6;
            // The casts wrap around at 256, which keeps the colours varying across any width.
            row[0] = ink ? 0 : std::uint8_t(x / 37);
            row[1] = ink ? 0 : std::uint8_t(y / 29);
            row[2] = ink ? 0 : std::uint8_t((x + y) / 97);
            // Adding 2000 on the left avoids an unsigned subtraction that would wrap for widths
            // below 4000.
            row[3] = x + 2000 > width / 2 && x < width / 2 + 2000 ? 0 : 255;
        }
    }, {1, true});
}
