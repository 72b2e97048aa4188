#pragma once

// Four Paeth rows undone at once in 16-bit lanes, in the AVX2 file alone, for pixels of up to 4
// bytes, and two of larger ones (png_unfilter_loops.h): a pixel of each row in a quarter of a
// 256-bit register, each row two pixels behind the one above it. The chain from step to step is
// as long as for one row, and its instructions serve four pixels instead of two.

#include "viewer/pictures/arch/x86/png_unfilter_words_avx2.h"
#include "viewer/pictures/arch/x86/png_unfilter_paeth_words.h"

#include <array>

namespace {

template <int N>
struct PaethQuadInWords {
    // Held by value, and reached with constant indices only, so that they stay in registers.
    std::array<std::uint8_t*, 4> rows;
    const std::uint8_t* prior;
    std::size_t pixels;
    // Each row's pixel for the step to come, loaded a step ahead, before the stores that reach over it.
    __m128i raws[4] = {pixel_or_none<N>(rows[0], 0, pixels), _mm_setzero_si128(), _mm_setzero_si128(),
                       _mm_setzero_si128()};
    __m256i left = _mm256_setzero_si256(), before_left = _mm256_setzero_si256(), upper_left = _mm256_setzero_si256();

    // Row R's pixel for the step after the one at `x`.
    template <std::size_t R>
    [[gnu::always_inline]] void load_next(std::size_t x, bool inside)
    {
        constexpr std::size_t BEHIND = 2 * R;
        raws[R] = inside              ? load_pixel<N>(std::get<R>(rows) + (x + 1 - BEHIND) * N)
                            : x + 1 >= BEHIND ? pixel_or_none<N>(std::get<R>(rows), x + 1 - BEHIND, pixels)
                                              : _mm_setzero_si128();
    }

    template <std::size_t R>
    [[gnu::always_inline]] void store(std::size_t x, bool inside, __m128i result)
    {
        constexpr std::size_t BEHIND = 2 * R;
        if (inside || x >= BEHIND)
            store_in_row<N>(std::get<R>(rows), x - BEHIND, pixels, inside, result);
    }

    // Row 0's pixel `x` and each row below two pixels behind the one above; `inside`: none of
    // these nor the next step's are a row's last or beyond its ends.
    [[gnu::always_inline]] void step(std::size_t x, bool inside)
    {
        const __m128i prior_raw = inside ? load_pixel<N>(prior + x * N) : pixel_or_none<N>(prior, x, pixels);
        // A row's upper neighbour is the result of the row above two steps before; row 0's, the prior row.
        const __m256i above = _mm256_blend_epi32(_mm256_permute4x64_epi64(before_left, 0x90),
                                                 _mm256_cvtepu8_epi16(prior_raw), 0x03);
        const __m256i raw = _mm256_cvtepu8_epi16(
            _mm_unpacklo_epi64(_mm_unpacklo_epi32(raws[0], raws[1]), _mm_unpacklo_epi32(raws[2], raws[3])));
        load_next<0>(x, inside);
        load_next<1>(x, inside);
        load_next<2>(x, inside);
        load_next<3>(x, inside);
        before_left = left;
        left = add_bytes(raw, paeth_words(left, above, upper_left));
        upper_left = above;
        const __m256i bytes = _mm256_packus_epi16(left, left);
        const __m128i low = _mm256_castsi256_si128(bytes), high = _mm256_extracti128_si256(bytes, 1);
        store<0>(x, inside, low);
        store<1>(x, inside, _mm_srli_epi64(low, 32));
        store<2>(x, inside, high);
        store<3>(x, inside, _mm_srli_epi64(high, 32));
    }
};

// Two rows of 6- or 8-byte pixels, a pixel of each in a half of a 256-bit register, whose
// predictor's chain in words is shorter than in bytes. A 6-byte pixel is loaded 8 bytes wide; what
// its two extra lanes make is written over by the next pixel's store, as in each_pixel().
template <int N>
    requires(N > 4)
struct PairHalves<N> {
    using Vector = __m256i;
    static __m256i raw(__m128i upper, __m128i lower) { return _mm256_cvtepu8_epi16(_mm_unpacklo_epi64(upper, lower)); }
    static __m256i above(__m128i prior, __m256i upper_row)
    {
        return _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_cvtepu8_epi16(prior)), _mm256_castsi256_si128(upper_row), 1);
    }
    static __m128i upper_bytes(__m256i pixels) { return _mm256_castsi256_si128(_mm256_packus_epi16(pixels, pixels)); }
    static __m128i lower_bytes(__m256i pixels) { return _mm256_extracti128_si256(_mm256_packus_epi16(pixels, pixels), 1); }
};

// `rows` are the four rows, each the prior of the next; `prior` the row above the first.
template <int N>
void paeth_quad_in_words(const std::array<std::uint8_t*, 4>& rows, const std::uint8_t* prior, std::size_t length)
{
    const std::size_t pixels = length / N;
    PaethQuadInWords<N> quad{rows, prior, pixels};
    step_across(quad, pixels, 6);
}

}  // namespace
