// Compiled with AVX2 enabled: only the table of sets (simd_sets_x86.cpp) may hand these out.
// The same loops gain three-operand instructions and a one-instruction blend for Paeth.

#include "viewer/pictures/arch/x86/png_unfilter_loops.h"

constinit const PngUnfilters AVX2_UNFILTERS = {"avx2", unfilter_any, unfilter_any_lines};
