#include "viewer/pictures/arch/x86/png_unfilter_loops.h"

constinit const PngUnfilters SSE2_UNFILTERS = {"sse2", unfilter_any, unfilter_any_lines};
