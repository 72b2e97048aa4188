#include "viewer/pictures/arch/kernel_sets.h"

namespace {

// Arm's vector registers keep no state that slows the code after them.
void clear_upper() {}

// Every arm64 processor has NEON (Advanced SIMD).
constinit const SimdSet NEON_SET = {"neon", &NEON_UNFILTERS, &NEON_LANCZOS_KERNELS, round_16bit_neon, key_grey_neon, clear_upper};
constinit const SimdSet PLAIN_SET = {"plain", &PLAIN_UNFILTERS, &PLAIN_LANCZOS_KERNELS, round_16bit_plain, key_grey_plain, clear_upper};

}  // namespace

const std::vector<const SimdSet*>& sets_this_processor_runs()
{
    static const std::vector<const SimdSet*> sets = {&NEON_SET, &PLAIN_SET};
    return sets;
}
