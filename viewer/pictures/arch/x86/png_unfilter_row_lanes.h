#pragma once

// What the Paeth rows of one-byte pixels (png_unfilter_byte_rows.h) take to turn sixteen bytes of
// each of eight rows into a row a 16-bit lane, a register a pixel, and back, for a 128-bit
// register; png_unfilter_row_lanes_avx2.h has them for a 256-bit one, whose halves hold eight rows
// each, so that one way of interleaving serves both.

#include "viewer/pictures/arch/x86/png_unfilter_words.h"

namespace {

template <int BITS, bool HIGH>
__m128i interleave(__m128i x, __m128i y)
{
    if constexpr (BITS == 8)
        return HIGH ? _mm_unpackhi_epi8(x, y) : _mm_unpacklo_epi8(x, y);
    else if constexpr (BITS == 16)
        return HIGH ? _mm_unpackhi_epi16(x, y) : _mm_unpacklo_epi16(x, y);
    else
        return HIGH ? _mm_unpackhi_epi32(x, y) : _mm_unpacklo_epi32(x, y);
}

__m128i packed_words(__m128i x, __m128i y) { return _mm_packus_epi16(x, y); }
// Each row's word where the row below finds it, the first lane emptied for the prior row's byte.
__m128i moved_a_row_down(__m128i x) { return _mm_slli_si128(x, 2); }
__m128i with_first_word(__m128i x, std::uint8_t first) { return _mm_insert_epi16(x, first, 0); }

void load_words(__m128i& x, const std::uint16_t* words) { x = _mm_load_si128(reinterpret_cast<const __m128i*>(words)); }
void store_words(std::uint16_t* words, __m128i x) { _mm_store_si128(reinterpret_cast<__m128i*>(words), x); }

// Row r's sixteen bytes from `at[r]`.
void load_rows(__m128i (&rows)[8], std::uint8_t* const (&at)[8])
{
    for (std::size_t r = 0; r < 8; ++r)
        rows[r] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at[r]));
}

void store_rows(std::uint8_t* const (&at)[8], const __m128i (&rows)[8])
{
    for (std::size_t r = 0; r < 8; ++r)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at[r]), rows[r]);
}

}  // namespace
