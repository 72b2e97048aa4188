// Compiled with AVX2 enabled: only unfilter_row() and runnable_png_unfilters() may hand these out.
// The same loops gain three-operand instructions and a one-instruction blend for Paeth.

#include "viewer/pictures/png_unfilter_loops.h"

constinit const PngUnfilters AVX2_UNFILTERS = {"avx2", unfilter_any, unfilter_any_lines};
