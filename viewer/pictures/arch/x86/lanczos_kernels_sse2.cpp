/*
 * Builds the SSE2 kernels from the shared loops over one-pixel vectors.
 */
#include "viewer/pictures/arch/x86/lanczos_lanes_sse2.h"

constinit const LanczosKernels SSE2_LANCZOS_KERNELS = kernels_for<PixelLanes>("sse2");
