#pragma once

// The operations on 16-bit lanes of png_unfilter_words.h for a 256-bit register, for the AVX2 file
// alone. Included before the Paeth predictor in words, which finds them by their name.

#include "viewer/pictures/arch/x86/png_unfilter_words.h"

namespace {

template <>
__m256i zero_words<__m256i>() { return _mm256_setzero_si256(); }
__m256i add_words(__m256i x, __m256i y) { return _mm256_add_epi16(x, y); }
__m256i subtract_words(__m256i x, __m256i y) { return _mm256_sub_epi16(x, y); }
__m256i greater_words(__m256i x, __m256i y) { return _mm256_cmpgt_epi16(x, y); }
__m256i min_words(__m256i x, __m256i y) { return _mm256_min_epi16(x, y); }
__m256i max_words(__m256i x, __m256i y) { return _mm256_max_epi16(x, y); }
__m256i halved_words(__m256i x) { return _mm256_srai_epi16(x, 1); }
__m256i complement(__m256i x) { return _mm256_xor_si256(x, _mm256_set1_epi16(-1)); }
__m256i bit_and(__m256i x, __m256i y) { return _mm256_and_si256(x, y); }
__m256i bit_xor(__m256i x, __m256i y) { return _mm256_xor_si256(x, y); }
__m256i add_bytes(__m256i x, __m256i y) { return _mm256_add_epi8(x, y); }
__m256i blend(__m256i mask, __m256i if_set, __m256i if_clear) { return _mm256_blendv_epi8(if_clear, if_set, mask); }

}  // namespace
