#pragma once

// Loading and storing one pixel in the low lanes of a register, for the unfilter loops
// (png_unfilter_loops.h), which have internal linkage throughout.
//
// A pixel of 3 or 6 bytes is loaded 4 or 8 bytes wide, reaching into the next pixel's bytes, and
// stored as wide: the next pixel is loaded before that store writes over its first bytes, and its
// own store writes them again. Nothing is ever read back from a narrower store, which would stall
// the chain from one pixel to the next for as long as a store takes to forward, and a pixel costs
// one store, not three pieces. The last pixel of a row, whose wide load or store would reach past
// it, is loaded and stored apart.

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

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

// Exactly N bytes: for the last pixel of a row, or where the next pixel is not loaded yet.
template <int N>
void store_exact_pixel(std::uint8_t* p, __m128i pixel)
{
    const auto bytes = std::uint64_t(_mm_cvtsi128_si64(pixel));
    __builtin_memcpy(p, &bytes, N);
}

// As wide as load_pixel() reads.
template <int N>
void store_pixel(std::uint8_t* p, __m128i pixel)
{
    if constexpr (N == 3 || N == 4)
        _mm_storeu_si32(p, pixel);
    else if constexpr (N > 4)
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p), pixel);
    else
        store_exact_pixel<N>(p, pixel);
}

// The lanes of `if_set` where `mask` is set and of `if_clear` elsewhere; each set's file defines
// it, with a blend where its instructions have one.
__m128i blend(__m128i mask, __m128i if_set, __m128i if_clear);

__m128i distance(__m128i x, __m128i y) { return _mm_or_si128(_mm_subs_epu8(x, y), _mm_subs_epu8(y, x)); }

__m128i at_most(__m128i x, __m128i y) { return _mm_cmpeq_epi8(_mm_min_epu8(x, y), x); }

__m128i at_least(__m128i x, __m128i y) { return at_most(y, x); }

template <int N, typename Filter>
void each_pixel(std::uint8_t* row, const std::uint8_t* prior, std::size_t length, Filter filter)
{
    const std::size_t last = length - N;
    __m128i raw = last > 0 ? load_pixel<N>(row) : load_last_pixel<N>(row);
    for (std::size_t i = 0; i < last; i += N) {
        const __m128i next = i + N < last ? load_pixel<N>(row + i + N) : load_last_pixel<N>(row + last);
        store_pixel<N>(row + i, filter(raw, load_pixel<N>(prior + i)));
        raw = next;
    }
    store_exact_pixel<N>(row + last, filter(raw, load_last_pixel<N>(prior + last)));
}

}  // namespace
