/*
 * Gives the unfilter loops a blend made of SSE2 instructions and publishes them as one table.
 */
#include "viewer/pictures/arch/x86/png_unfilter_loops.h"

namespace {

// SSE2 has no blend.
__m128i blend(__m128i mask, __m128i if_set, __m128i if_clear)
{
    return _mm_or_si128(_mm_and_si128(mask, if_set), _mm_andnot_si128(mask, if_clear));
}

}  // namespace

constinit const PngUnfilters SSE2_UNFILTERS = {"sse2", unfilter_any, unfilter_any_lines<false>};
