/*
 * Picks the AVX2 or SSE2 set of unfilter loops by what the CPU reports and forwards single-row and
 * multi-row calls to it.
 */
#include "viewer/pictures/png_unfilter.h"

namespace {

bool runs_avx2()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

const PngUnfilters& chosen()
{
    // Settled by the first call and then kept; a function-local static is initialised once even if
    // several threads arrive together.
    static const PngUnfilters& fastest = runs_avx2() ? AVX2_UNFILTERS : SSE2_UNFILTERS;
    return fastest;
}

}  // namespace

bool unfilter_row(std::uint8_t* row, const std::uint8_t* prior, std::size_t length, int pixel_bytes)
{
    return chosen().row(row, prior, length, pixel_bytes);
}

std::size_t unfilter_lines(std::uint8_t* lines, const std::uint8_t* prior, std::size_t count, std::size_t length,
                           int pixel_bytes)
{
    return chosen().lines(lines, prior, count, length, pixel_bytes);
}

std::vector<const PngUnfilters*> runnable_png_unfilters()
{
    if (runs_avx2())
        return {&AVX2_UNFILTERS, &SSE2_UNFILTERS};
    return {&SSE2_UNFILTERS};
}
