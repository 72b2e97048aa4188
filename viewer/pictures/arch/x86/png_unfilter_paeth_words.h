#pragma once

// The Paeth filter in 16-bit lanes, for pixels of up to 4 bytes (png_unfilter_loops.h).
//
// In words the predictor's choice is a comparison of left - upper left against thresholds that
// depend on above and upper left alone, so the chain from one pixel to the next is a subtraction,
// a comparison and two blends; everything from the row above is worked out beside it.

#include "viewer/pictures/arch/x86/png_unfilter_pixels.h"
#include "viewer/pictures/arch/x86/png_unfilter_words.h"

namespace {

// The Paeth predictor of bytes held in 16-bit lanes. With d = above - upper left and e = left -
// upper left, left is nearest unless e lies strictly between d and -2d; there, above is nearest
// from the middle (half of -d, ties to above) towards d, and upper left on the other side.
template <typename V>
[[gnu::always_inline]] inline V paeth_words(V left, V above, V upper_left)
{
    const V zero = zero_words<V>();
    const V d = subtract_words(above, upper_left);
    const V minus_twice = subtract_words(zero, add_words(d, d));
    const V negative = greater_words(zero, d);
    // The last e that still picks upper left when d ≥ 0, or above when d < 0.
    const V middle = blend(negative, halved_words(subtract_words(zero, d)), complement(halved_words(d)));
    const V e = subtract_words(left, upper_left);
    const V between = bit_and(greater_words(e, min_words(d, minus_twice)), greater_words(max_words(d, minus_twice), e));
    const V towards_above = bit_xor(greater_words(e, middle), negative);
    return blend(between, blend(towards_above, above, upper_left), left);
}

__m128i words(__m128i bytes) { return _mm_unpacklo_epi8(bytes, _mm_setzero_si128()); }

template <int N>
__m128i pixel_or_none(const std::uint8_t* row, std::size_t x, std::size_t pixels)
{
    if (x >= pixels)
        return _mm_setzero_si128();
    return x + 1 < pixels ? load_pixel<N>(row + x * N) : load_last_pixel<N>(row + x * N);
}

template <int N>
void paeth_in_words(std::uint8_t* row, const std::uint8_t* prior, std::size_t length)
{
    each_pixel<N>(row, prior, length,
                  [left = _mm_setzero_si128(), upper_left = _mm_setzero_si128()](__m128i raw, __m128i above) mutable {
                      above = words(above);
                      left = _mm_add_epi8(words(raw), paeth_words(left, above, upper_left));
                      upper_left = above;
                      return _mm_packus_epi16(left, left);
                  });
}

// Pixel `x` of a row of `pixels`, stored as wide as it was loaded unless it is the row's last;
// nothing beyond the row.
template <int N>
void store_in_row(std::uint8_t* row, std::size_t x, std::size_t pixels, bool inside, __m128i pixel)
{
    if (inside || x + 1 < pixels)
        store_pixel<N>(row + x * N, pixel);
    else if (x < pixels)
        store_exact_pixel<N>(row + x * N, pixel);
}

// Two rows undone side by side, the lower one two pixels behind, in the low and high halves of
// one register: the upper neighbours of a lower pixel were made two and three steps before, so
// what the predictor takes from them stays off the chain. Each step loads the next step's pixels
// before its own stores reach over them.
template <int N>
struct PaethPairInWords {
    std::uint8_t* upper;
    std::uint8_t* lower;
    const std::uint8_t* prior;
    std::size_t pixels;
    __m128i upper_raw = pixel_or_none<N>(upper, 0, pixels), lower_raw = _mm_setzero_si128();
    __m128i left = _mm_setzero_si128(), before_left = _mm_setzero_si128(), upper_left = _mm_setzero_si128();

    // The upper row's pixel `x` and the lower row's two behind it; `inside`: neither these nor the
    // next step's are a row's last or beyond its ends.
    [[gnu::always_inline]] void step(std::size_t x, bool inside)
    {
        const __m128i prior_raw = inside ? load_pixel<N>(prior + x * N) : pixel_or_none<N>(prior, x, pixels);
        const __m128i above = _mm_unpacklo_epi64(words(prior_raw), before_left);
        const __m128i raw = words(_mm_unpacklo_epi32(upper_raw, lower_raw));
        upper_raw = inside ? load_pixel<N>(upper + (x + 1) * N) : pixel_or_none<N>(upper, x + 1, pixels);
        lower_raw = inside ? load_pixel<N>(lower + (x - 1) * N)
                    : x >= 1 ? pixel_or_none<N>(lower, x - 1, pixels) : _mm_setzero_si128();
        before_left = left;
        left = _mm_add_epi8(raw, paeth_words(left, above, upper_left));
        upper_left = above;
        const __m128i bytes = _mm_packus_epi16(left, left);
        store_in_row<N>(upper, x, pixels, inside, bytes);
        if (inside || x >= 2)
            store_in_row<N>(lower, x - 2, pixels, inside, _mm_srli_epi64(bytes, 32));
    }
};

// Steps rows undone side by side, each two pixels behind the one above and the last `last_behind`
// behind the first, across rows of `pixels`: the steps where none of them is at a row's ends, nor
// will be at the next step, run without the checks.
template <typename Rows>
void step_across(Rows& rows, std::size_t pixels, std::size_t last_behind)
{
    std::size_t x = 0;
    for (; x < last_behind; ++x)
        rows.step(x, false);
    for (; x + 2 < pixels; ++x)
        rows.step(x, true);
    for (; x < pixels + last_behind; ++x)
        rows.step(x, false);
}

template <int N>
void paeth_pair_in_words(std::uint8_t* upper, std::uint8_t* lower, const std::uint8_t* prior, std::size_t length)
{
    const std::size_t pixels = length / N;
    PaethPairInWords<N> pair{upper, lower, prior, pixels};
    step_across(pair, pixels, 2);
}

}  // namespace
