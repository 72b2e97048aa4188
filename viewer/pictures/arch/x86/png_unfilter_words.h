#pragma once

// The few operations on 16-bit lanes that the Paeth filter in words takes, for a 128-bit register;
// png_unfilter_words_avx2.h has them for a 256-bit one, so that one predictor serves both
// (png_unfilter_paeth_words.h).

#include "viewer/pictures/arch/x86/png_unfilter_pixels.h"

namespace {

template <typename V>
V zero_words();
template <>
__m128i zero_words<__m128i>() { return _mm_setzero_si128(); }
__m128i add_words(__m128i x, __m128i y) { return _mm_add_epi16(x, y); }
__m128i subtract_words(__m128i x, __m128i y) { return _mm_sub_epi16(x, y); }
__m128i greater_words(__m128i x, __m128i y) { return _mm_cmpgt_epi16(x, y); }
__m128i min_words(__m128i x, __m128i y) { return _mm_min_epi16(x, y); }
__m128i max_words(__m128i x, __m128i y) { return _mm_max_epi16(x, y); }
__m128i halved_words(__m128i x) { return _mm_srai_epi16(x, 1); }
__m128i complement(__m128i x) { return _mm_xor_si128(x, _mm_set1_epi16(-1)); }
__m128i bit_and(__m128i x, __m128i y) { return _mm_and_si128(x, y); }
__m128i bit_xor(__m128i x, __m128i y) { return _mm_xor_si128(x, y); }

}  // namespace
