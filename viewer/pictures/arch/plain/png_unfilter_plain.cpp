// The unfilter a byte at a time, as the PNG format defines it: the fallback of processors without
// a set of their own, and the set the others are held to.

#include "viewer/pictures/arch/kernel_sets.h"

#include <cstdlib>

namespace {

// Whichever of left, above and upper left is nearest to left + above - upper left, ties in that order.
std::uint8_t paeth(int left, int above, int upper_left)
{
    const int to_left = std::abs(above - upper_left), to_above = std::abs(left - upper_left);
    const int to_corner = std::abs(left + above - 2 * upper_left);
    if (to_left <= to_above && to_left <= to_corner)
        return std::uint8_t(left);
    return std::uint8_t(to_above <= to_corner ? above : upper_left);
}

// The byte `n` before `i` in `bytes`, 0 before the row begins.
int before(const std::uint8_t* bytes, std::size_t i, std::size_t n) { return i >= n ? bytes[i - n] : 0; }

bool unfilter_one(std::uint8_t* row, const std::uint8_t* prior, std::size_t length, int pixel_bytes)
{
    const std::uint8_t filter = row[0];
    std::uint8_t* bytes = row + 1;
    const auto n = std::size_t(pixel_bytes);
    if (filter > 4)
        return false;
    for (std::size_t i = 0; filter != 0 && i < length; ++i) {
        const int left = before(bytes, i, n), above = prior[i];
        const int predictions[] = {0, left, above, (left + above) / 2, paeth(left, above, before(prior, i, n))};
        bytes[i] = std::uint8_t(bytes[i] + predictions[filter]);
    }
    return true;
}

std::size_t unfilter_each(std::uint8_t* lines, const std::uint8_t* prior, std::size_t count, std::size_t length,
                          int pixel_bytes)
{
    for (std::size_t i = 0; i < count; ++i) {
        std::uint8_t* row = lines + i * (length + 1);
        if (!unfilter_one(row, prior, length, pixel_bytes))
            return i;
        prior = row + 1;
    }
    return count;
}

}  // namespace

constinit const PngUnfilters PLAIN_UNFILTERS = {"plain", unfilter_one, unfilter_each};
