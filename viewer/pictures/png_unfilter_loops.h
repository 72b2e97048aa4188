#pragma once

// The unfilter loops, written once and compiled by one file per instruction set. Everything here
// has internal linkage, so that the linker can never let a copy compiled for AVX2 serve the baseline.
//
// Sub, Average and Paeth each depend on the pixel to the left, so those run a pixel at a time, its
// bytes in the low lanes of a register that carries it to the next pixel. A pixel of 3 or 6 bytes is
// loaded 4 or 8 bytes wide, reaching into the next pixel's bytes, which are not written yet, and
// stored in pieces of its own size: nothing is ever read back from a narrower store, which would
// stall the chain for as long as a store takes to forward. The last pixel of a row, whose wide load
// would reach past it, is loaded byte by byte.

#include "viewer/pictures/png_unfilter.h"

#include <immintrin.h>

namespace {

template <int N>
__m128i load_pixel(const std::uint8_t* p)
{
    if constexpr (N <= 4) {
        std::uint32_t bytes = 0;
        __builtin_memcpy(&bytes, p, N == 3 ? 4 : N);
        return _mm_cvtsi32_si128(int(bytes));
    } else {
        std::uint64_t bytes = 0;
        __builtin_memcpy(&bytes, p, 8);
        return _mm_cvtsi64_si128(static_cast<long long>(bytes));
    }
}

// Exactly N bytes, for the last pixel of a row.
template <int N>
__m128i load_last_pixel(const std::uint8_t* p)
{
    std::uint64_t bytes = 0;
    __builtin_memcpy(&bytes, p, N);
    return _mm_cvtsi64_si128(static_cast<long long>(bytes));
}

template <int N>
void store_pixel(std::uint8_t* p, __m128i pixel)
{
    const auto bytes = std::uint64_t(_mm_cvtsi128_si64(pixel));
    __builtin_memcpy(p, &bytes, N);
}

__m128i pick(__m128i mask, __m128i if_set, __m128i if_clear)
{
#ifdef __SSE4_1__
    return _mm_blendv_epi8(if_clear, if_set, mask);
#else
    return _mm_or_si128(_mm_and_si128(mask, if_set), _mm_andnot_si128(mask, if_clear));
#endif
}

__m128i distance(__m128i x, __m128i y) { return _mm_or_si128(_mm_subs_epu8(x, y), _mm_subs_epu8(y, x)); }

__m128i at_most(__m128i x, __m128i y) { return _mm_cmpeq_epi8(_mm_min_epu8(x, y), x); }

__m128i at_least(__m128i x, __m128i y) { return at_most(y, x); }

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

template <int N, typename Filter>
void each_pixel(std::uint8_t* row, const std::uint8_t* prior, std::size_t length, Filter filter)
{
    const std::size_t last = length - N;
    for (std::size_t i = 0; i < last; i += N)
        store_pixel<N>(row + i, filter(load_pixel<N>(row + i), load_pixel<N>(prior + i)));
    store_pixel<N>(row + last, filter(load_last_pixel<N>(row + last), load_last_pixel<N>(prior + last)));
}

template <int N>
void sub(std::uint8_t* row, std::size_t length)
{
    each_pixel<N>(row, row, length, [left = _mm_setzero_si128()](__m128i raw, __m128i) mutable {
        left = _mm_add_epi8(raw, left);
        return left;
    });
}

void up(std::uint8_t* row, const std::uint8_t* prior, std::size_t length)
{
    std::size_t i = 0;
    for (; i + 16 <= length; i += 16) {
        const __m128i sum = _mm_add_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i)),
                                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(prior + i)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), sum);
    }
    for (; i < length; ++i)
        row[i] = std::uint8_t(row[i] + prior[i]);
}

// The mean rounded down is the complement of the rounded-up mean (pavgb) of the complements, so
// the chain carries the left pixel's complement: one pavgb and one subtraction per pixel.
template <int N>
void average(std::uint8_t* row, const std::uint8_t* prior, std::size_t length)
{
    const __m128i ones = _mm_set1_epi8(-1);
    each_pixel<N>(row, prior, length, [ones, not_left = ones](__m128i raw, __m128i above) mutable {
        not_left = _mm_sub_epi8(_mm_avg_epu8(not_left, _mm_xor_si128(above, ones)), raw);
        return _mm_xor_si128(not_left, ones);
    });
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
bool unfilter(std::uint8_t filter, std::uint8_t* row, const std::uint8_t* prior, std::size_t length)
{
    switch (filter) {
    case 0: return true;
    case 1: sub<N>(row, length); return true;
    case 2: up(row, prior, length); return true;
    case 3: average<N>(row, prior, length); return true;
    case 4: paeth<N>(row, prior, length); return true;
    default: return false;
    }
}

bool unfilter_any(std::uint8_t* row, const std::uint8_t* prior, std::size_t length, int pixel_bytes)
{
    switch (pixel_bytes) {
    case 1: return unfilter<1>(row[0], row + 1, prior, length);
    case 2: return unfilter<2>(row[0], row + 1, prior, length);
    case 3: return unfilter<3>(row[0], row + 1, prior, length);
    case 4: return unfilter<4>(row[0], row + 1, prior, length);
    case 6: return unfilter<6>(row[0], row + 1, prior, length);
    default: return unfilter<8>(row[0], row + 1, prior, length);
    }
}

}  // namespace
