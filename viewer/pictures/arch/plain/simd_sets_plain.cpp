#include "viewer/pictures/arch/kernel_sets.h"

namespace {

void clear_upper() {}

constinit const SimdSet PLAIN_SET = {"plain", &PLAIN_UNFILTERS, &PLAIN_LANCZOS_KERNELS, round_16bit_plain, key_grey_plain, clear_upper};

}  // namespace

// A processor without a set of its own here runs the plain kernels.
const std::vector<const SimdSet*>& sets_this_processor_runs()
{
    static const std::vector<const SimdSet*> sets = {&PLAIN_SET};
    return sets;
}
