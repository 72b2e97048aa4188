#pragma once

// The row lanes of png_unfilter_row_lanes.h for a 256-bit register, for the AVX2 file alone:
// rows 0 to 7 in its low half and 8 to 15 in its high half, where every interleaving works on
// both halves at once. Included before the Paeth rows of one-byte pixels, which find these by
// their name.

#include "viewer/pictures/arch/x86/png_unfilter_row_lanes.h"
#include "viewer/pictures/arch/x86/png_unfilter_words_avx2.h"

namespace {

template <int BITS, bool HIGH>
__m256i interleave(__m256i x, __m256i y)
{
    if constexpr (BITS == 8)
        return HIGH ? _mm256_unpackhi_epi8(x, y) : _mm256_unpacklo_epi8(x, y);
    else if constexpr (BITS == 16)
        return HIGH ? _mm256_unpackhi_epi16(x, y) : _mm256_unpacklo_epi16(x, y);
    else
        return HIGH ? _mm256_unpackhi_epi32(x, y) : _mm256_unpacklo_epi32(x, y);
}

__m256i packed_words(__m256i x, __m256i y) { return _mm256_packus_epi16(x, y); }
// Row 7's word crosses into the high half.
__m256i moved_a_row_down(__m256i x) { return _mm256_alignr_epi8(x, _mm256_permute2x128_si256(x, x, 0x08), 14); }
__m256i with_first_word(__m256i x, std::uint8_t first)
{
    return _mm256_or_si256(x, _mm256_zextsi128_si256(_mm_cvtsi32_si128(first)));
}

void load_words(__m256i& x, const std::uint16_t* words)
{
    x = _mm256_load_si256(reinterpret_cast<const __m256i*>(words));
}
void store_words(std::uint16_t* words, __m256i x) { _mm256_store_si256(reinterpret_cast<__m256i*>(words), x); }

void load_rows(__m256i (&rows)[8], std::uint8_t* const (&at)[16])
{
    for (std::size_t r = 0; r < 8; ++r)
        rows[r] = _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(at[r + 8]), reinterpret_cast<const __m128i*>(at[r]));
}

void store_rows(std::uint8_t* const (&at)[16], const __m256i (&rows)[8])
{
    for (std::size_t r = 0; r < 8; ++r)
        _mm256_storeu2_m128i(reinterpret_cast<__m128i*>(at[r + 8]), reinterpret_cast<__m128i*>(at[r]), rows[r]);
}

}  // namespace
