// Compiled with AVX2 enabled: only the table of sets (simd_sets_x86.cpp) may hand these out.
// The same loops gain three-operand instructions, a one-instruction blend for Paeth, and four
// Paeth rows at once.

#include "viewer/pictures/arch/x86/png_unfilter_paeth_quads.h"
#include "viewer/pictures/arch/x86/png_unfilter_loops.h"

namespace {

__m128i blend(__m128i mask, __m128i if_set, __m128i if_clear) { return _mm_blendv_epi8(if_clear, if_set, mask); }

}  // namespace

constinit const PngUnfilters AVX2_UNFILTERS = {"avx2", unfilter_any, unfilter_any_lines<true>};
