#pragma once

#include "viewer/pictures/arch/lanczos_kernels.h"
#include "viewer/pictures/arch/png_unfilter.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Every kernel of one instruction set, as the pictures code calls them.
struct SimdSet {
    const char* name;
    const PngUnfilters* unfilters;
    const LanczosKernels* lanczos;
    // `count` big-endian 16-bit samples to 8 bits, rounded as to_8bit() rounds them.
    void (*round_16bit)(const std::uint8_t* samples, std::size_t count, std::uint8_t* out);
    // See clear_upper_vector_state(); the same for every set of one processor.
    void (*clear_upper)();
};

// The set the program runs, chosen once: the one TNWL_SIMD names (plain, sse2, avx2 or neon), else
// the fastest this processor has. A named set the processor lacks is reported once on standard
// error and the fastest taken instead.
const SimdSet& simd_set();
// The sets tests and benchmarks hold to the same results: only the chosen one when TNWL_SIMD names
// one, else every set this processor runs, fastest first and the plain one last.
std::vector<const SimdSet*> runnable_simd_sets();
// The plain set, which every processor runs whatever TNWL_SIMD says: the tests' oracle.
const SimdSet& plain_simd_set();
