/*
 * Probes the processor once and lists the SIMD sets it can run, each a table of unfilters, Lanczos
 * kernels and helpers. The probe also decides whether the upper register halves are cleared after
 * a set's work.
 */
#include "viewer/pictures/arch/kernel_sets.h"

#include <immintrin.h>

namespace {

struct Processor {
    bool avx;
    bool avx2_and_fma;
};

const Processor& processor()
{
    static const Processor probed = [] {
        __builtin_cpu_init();
        return Processor{__builtin_cpu_supports("avx") != 0,
                         __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")};
    }();
    return probed;
}

// The target attribute admits an AVX instruction in this function alone; a processor without AVX
// would fault on it, hence the check in clear_upper().
__attribute__((target("avx"))) void zero_upper() { _mm256_zeroupper(); }

// ISA-L's code uses AVX whichever set ours is, so every set clears after it.
void clear_upper()
{
    static const bool has_avx = processor().avx;
    if (has_avx)
        zero_upper();
}

constinit const SimdSet AVX2_SET = {"avx2", &AVX2_UNFILTERS, &AVX2_LANCZOS_KERNELS, round_16bit_sse2, key_grey_sse2, clear_upper};
constinit const SimdSet SSE2_SET = {"sse2", &SSE2_UNFILTERS, &SSE2_LANCZOS_KERNELS, round_16bit_sse2, key_grey_sse2, clear_upper};
constinit const SimdSet PLAIN_SET = {"plain", &PLAIN_UNFILTERS, &PLAIN_LANCZOS_KERNELS, round_16bit_plain, key_grey_plain, clear_upper};

}  // namespace

const std::vector<const SimdSet*>& sets_this_processor_runs()
{
    // AVX2 without FMA does not qualify for the first set.
    static const std::vector<const SimdSet*> sets =
        processor().avx2_and_fma ? std::vector{&AVX2_SET, &SSE2_SET, &PLAIN_SET} : std::vector{&SSE2_SET, &PLAIN_SET};
    return sets;
}
