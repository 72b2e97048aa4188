#pragma once

// The Paeth filter for the unfilter loops (png_unfilter_loops.h), a row at a time or two at once.

#include "viewer/pictures/png_unfilter_pixels.h"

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
    const __m128i to_corner = pick(same_side, _mm_adds_epu8(to_left, to_above), distance(to_left, to_above));
    const __m128i left_nearest = _mm_and_si128(at_most(to_left, to_above), at_most(to_left, to_corner));
    return pick(left_nearest, left, pick(at_most(to_above, to_corner), above, upper_left));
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
    store_pixel<N>(upper, left);
    const auto step = [&](std::size_t x, __m128i upper_raw, __m128i prior_raw) {
        const __m128i above = _mm_unpacklo_epi64(prior_raw, left);
        const __m128i raw = _mm_unpacklo_epi64(upper_raw, load_pixel<N>(lower + x - N));
        left = _mm_add_epi8(raw, paeth(left, above, upper_left));
        upper_left = above;
        store_pixel<N>(upper + x, left);
        store_pixel<N>(lower + x - N, _mm_unpackhi_epi64(left, left));
    };
    std::size_t x = N;
    for (; x < last; x += N)
        step(x, load_pixel<N>(upper + x), load_pixel<N>(prior + x));
    if (last > 0)
        step(last, load_last_pixel<N>(upper + last), load_last_pixel<N>(prior + last));
    // The lower row's last pixel, in the high half.
    const __m128i raw = _mm_unpacklo_epi64(zero, load_last_pixel<N>(lower + last));
    left = _mm_add_epi8(raw, paeth(left, _mm_unpacklo_epi64(zero, left), upper_left));
    store_pixel<N>(lower + last, _mm_unpackhi_epi64(left, left));
}

// Four rows of pixels up to 4 bytes, the same way: row k in the k-th 4 bytes of each register, k
// pixels behind the top row, the pixel above it in the lanes below. At the ends of the rows, where
// some rows have not begun or are done, those lanes hold zero and are not stored.
template <int N>
struct PaethQuad {
    std::uint8_t* rows[4];
    std::size_t pixels;
    __m128i left = _mm_setzero_si128(), upper_left = _mm_setzero_si128();

    // The top row's pixel `x` and each other row's behind it: loaded whole, inside the rows only.
    __m128i raw_at(std::size_t x, bool inside) const
    {
        if (inside) {
            const __m128i low = _mm_unpacklo_epi32(load_pixel<N>(rows[0] + x * N), load_pixel<N>(rows[1] + (x - 1) * N));
            const __m128i high = _mm_unpacklo_epi32(load_pixel<N>(rows[2] + (x - 2) * N), load_pixel<N>(rows[3] + (x - 3) * N));
            return _mm_unpacklo_epi64(low, high);
        }
        alignas(16) std::uint32_t lanes[4] = {};
        for (std::size_t k = 0; k < 4; ++k)
            if (x >= k && x - k < pixels)
                lanes[k] = std::uint32_t(_mm_cvtsi128_si32(load_last_pixel<N>(rows[k] + (x - k) * N)));
        return _mm_load_si128(reinterpret_cast<const __m128i*>(lanes));
    }

    void step(std::size_t x, __m128i prior_pixel, bool inside)
    {
        const __m128i above = _mm_or_si128(_mm_slli_si128(left, 4), prior_pixel);
        left = _mm_add_epi8(raw_at(x, inside), paeth(left, above, upper_left));
        upper_left = above;
        alignas(16) std::uint32_t lanes[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes), left);
        for (std::size_t k = 0; k < 4; ++k)
            if (inside || (x >= k && x - k < pixels))
                __builtin_memcpy(rows[k] + (x - k) * N, &lanes[k], N);
    }
};

template <int N>
void paeth_quad(std::uint8_t* top, std::size_t line, const std::uint8_t* prior, std::size_t length)
{
    const std::size_t pixels = length / N;
    PaethQuad<N> quad{{top, top + line, top + 2 * line, top + 3 * line}, pixels};
    std::size_t x = 0;
    for (; x < (pixels < 3 ? pixels : 3); ++x)
        quad.step(x, x + 1 < pixels ? load_pixel<N>(prior + x * N) : load_last_pixel<N>(prior + x * N), false);
    for (; x + 1 < pixels; ++x)
        quad.step(x, load_pixel<N>(prior + x * N), true);
    for (; x < pixels + 3; ++x)
        quad.step(x, x < pixels ? load_last_pixel<N>(prior + x * N) : _mm_setzero_si128(), false);
}

}  // namespace
