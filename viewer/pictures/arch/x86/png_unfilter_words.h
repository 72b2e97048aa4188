#pragma once

// The few operations on 16-bit lanes that the Paeth filter in words takes, for a 128-bit register
// and, where the file is compiled for AVX2, a 256-bit one, so that one predictor serves both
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
__m128i both(__m128i x, __m128i y) { return _mm_and_si128(x, y); }
__m128i either_not_both(__m128i x, __m128i y) { return _mm_xor_si128(x, y); }

#ifdef __AVX2__
template <>
__m256i zero_words<__m256i>() { return _mm256_setzero_si256(); }
__m256i add_words(__m256i x, __m256i y) { return _mm256_add_epi16(x, y); }
__m256i subtract_words(__m256i x, __m256i y) { return _mm256_sub_epi16(x, y); }
__m256i greater_words(__m256i x, __m256i y) { return _mm256_cmpgt_epi16(x, y); }
__m256i min_words(__m256i x, __m256i y) { return _mm256_min_epi16(x, y); }
__m256i max_words(__m256i x, __m256i y) { return _mm256_max_epi16(x, y); }
__m256i halved_words(__m256i x) { return _mm256_srai_epi16(x, 1); }
__m256i complement(__m256i x) { return _mm256_xor_si256(x, _mm256_set1_epi16(-1)); }
__m256i both(__m256i x, __m256i y) { return _mm256_and_si256(x, y); }
__m256i either_not_both(__m256i x, __m256i y) { return _mm256_xor_si256(x, y); }
__m256i add_bytes(__m256i x, __m256i y) { return _mm256_add_epi8(x, y); }
__m256i pick(__m256i mask, __m256i if_set, __m256i if_clear) { return _mm256_blendv_epi8(if_clear, if_set, mask); }
#endif

}  // namespace
