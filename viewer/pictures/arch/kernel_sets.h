#pragma once

// The kernels each instruction set's files define, for the table of the processor's sets
// (simd_sets_*.cpp). Only the files of this processor's family are built.

#include "viewer/pictures/arch/simd_sets.h"

extern const PngUnfilters PLAIN_UNFILTERS;
extern const LanczosKernels PLAIN_LANCZOS_KERNELS;
void round_16bit_plain(const std::uint8_t* samples, std::size_t count, std::uint8_t* out);

extern const PngUnfilters SSE2_UNFILTERS;
extern const LanczosKernels SSE2_LANCZOS_KERNELS;
void round_16bit_sse2(const std::uint8_t* samples, std::size_t count, std::uint8_t* out);
// Only for processors with AVX2 and FMA.
extern const PngUnfilters AVX2_UNFILTERS;
extern const LanczosKernels AVX2_LANCZOS_KERNELS;

extern const PngUnfilters NEON_UNFILTERS;
extern const LanczosKernels NEON_LANCZOS_KERNELS;
void round_16bit_neon(const std::uint8_t* samples, std::size_t count, std::uint8_t* out);

// Every set this processor runs, fastest first and the plain one last; the processor is probed
// once, on the first call.
const std::vector<const SimdSet*>& sets_this_processor_runs();
