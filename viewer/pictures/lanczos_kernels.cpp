/*
 * Picks the table of Lanczos loops by asking the processor for both AVX2 and FMA, which the wider
 * loops need together; otherwise SSE2 is the answer.
 */
#include "viewer/pictures/lanczos_kernels.h"

namespace {

bool runs_avx2()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
}

}  // namespace

const LanczosKernels& lanczos_kernels()
{
    static const LanczosKernels& chosen = runs_avx2() ? AVX2_LANCZOS_KERNELS : SSE2_LANCZOS_KERNELS;
    return chosen;
}

std::vector<const LanczosKernels*> runnable_lanczos_kernels()
{
    if (runs_avx2())
        return {&AVX2_LANCZOS_KERNELS, &SSE2_LANCZOS_KERNELS};
    return {&SSE2_LANCZOS_KERNELS};
}
