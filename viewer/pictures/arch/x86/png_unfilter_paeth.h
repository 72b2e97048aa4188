#pragma once

// The Paeth filter in bytes for the unfilter loops (png_unfilter_loops.h), a row at a time or two at
// once: for pixels of 6 and 8 bytes, whose words would not fit two rows in a register.

#include "viewer/pictures/arch/x86/png_unfilter_pixels.h"

namespace {

// The Paeth predictor in bytes, lane by lane: left, above or upper left, whichever is nearest to
// left + above - upper left, ties in that order. The distance to upper left, |left + above - 2 upper
// left|, needs a ninth bit only when left and above lie on the same side of upper left, where it
// is the sum of the other two distances and so never the nearest: a saturated sum decides alike.
// Inlined, or it would be a call per pixel.
[[gnu::always_inline]] inline __m128i paeth(__m128i left, __m128i above, __m128i upper_left)
{
    const __m128i to_left = distance(above, upper_left);
    const __m128i to_above = distance(left, upper_left);
    const __m128i same_side = _mm_cmpeq_epi8(at_least(left, upper_left), at_least(above, upper_left));
    const __m128i to_corner = blend(same_side, _mm_adds_epu8(to_left, to_above), distance(to_left, to_above));
    const __m128i left_nearest = _mm_and_si128(at_most(to_left, to_above), at_most(to_left, to_corner));
    return blend(left_nearest, left, blend(at_most(to_above, to_corner), above, upper_left));
}

template <int N>
void paeth(std::uint8_t* row, const std::uint8_t* prior, std::size_t length)
{
    each_pixel<N>(row, prior, length,
                  [left = _mm_setzero_si128(), upper_left = _mm_setzero_si128()](__m128i raw, __m128i above) mutable {
                      left = _mm_add_epi8(raw, paeth(left, above, upper_left));
                      upper_left = above;
                      return left;
                  });
}

template <int N>
__m128i first_pixel(const std::uint8_t* row, std::size_t length)
{
    return length > N ? load_pixel<N>(row) : load_last_pixel<N>(row);
}

// Two rows undone side by side, the lower one a pixel behind, in the low and high halves of one
// register: each lower pixel's upper neighbours are the upper row's last two results, already in
// registers. The predictor's chain from pixel to pixel is what bounds a row, and the two rows'
// chains share every instruction.
template <int N>
void paeth_pair(std::uint8_t* upper, std::uint8_t* lower, const std::uint8_t* prior, std::size_t length)
{
    const std::size_t last = length - N;
    const __m128i zero = _mm_setzero_si128();
    const __m128i first_above = first_pixel<N>(prior, length);
    // Low: the upper row's pixel; high: the lower row's pixel to its left, none yet.
    __m128i left = _mm_add_epi8(first_pixel<N>(upper, length), paeth(zero, first_above, zero));
    __m128i upper_left = first_above;
    store_exact_pixel<N>(upper, left);
    const auto step = [&](std::size_t x, __m128i upper_raw, __m128i prior_raw) {
        const __m128i above = _mm_unpacklo_epi64(prior_raw, left);
        const __m128i raw = _mm_unpacklo_epi64(upper_raw, load_pixel<N>(lower + x - N));
        left = _mm_add_epi8(raw, paeth(left, above, upper_left));
        upper_left = above;
        store_exact_pixel<N>(upper + x, left);
        store_exact_pixel<N>(lower + x - N, _mm_unpackhi_epi64(left, left));
    };
    std::size_t x = N;
    for (; x < last; x += N)
        step(x, load_pixel<N>(upper + x), load_pixel<N>(prior + x));
    if (last > 0)
        step(last, load_last_pixel<N>(upper + last), load_last_pixel<N>(prior + last));
    // The lower row's last pixel, in the high half.
    const __m128i raw = _mm_unpacklo_epi64(zero, load_last_pixel<N>(lower + last));
    left = _mm_add_epi8(raw, paeth(left, _mm_unpacklo_epi64(zero, left), upper_left));
    store_exact_pixel<N>(lower + last, _mm_unpackhi_epi64(left, left));
}

}  // namespace
