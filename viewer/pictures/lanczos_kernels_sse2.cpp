/*
 * Builds the baseline table from the shared loops, one pixel per vector.
 */
#include "viewer/pictures/lanczos_kernel_loops.h"

constinit const LanczosKernels SSE2_LANCZOS_KERNELS = kernels_for<PixelLanes>("sse2");
