/*
 * Picks one set of kernels for the process and sends the unfilter, Lanczos and register-clearing
 * calls through that set's pointers. forced_set() settles the environment's choice first; without
 * one, simd_set() takes the front of sets_this_processor_runs(), so that list must hold at least
 * one set, the fastest first and the plain one last. The runnable lists go through the same
 * choice, so a forced name narrows them to one entry.
 */
#include "viewer/pictures/arch/simd_sets.h"

#include "viewer/pictures/arch/kernel_sets.h"
#include "viewer/pictures/arch/vector_state.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The set TNWL_SIMD names, or null when it names none.
const SimdSet* forced_set()
{
    // A static local, so the environment is read and the message printed on the first call alone;
    // changing the variable later has no effect.
    static const SimdSet* const forced = []() -> const SimdSet* {
        const char* wanted = std::getenv("TNWL_SIMD");
        if (wanted == nullptr || *wanted == '\0')
            return nullptr;
        const std::vector<const SimdSet*>& sets = sets_this_processor_runs();
        for (const SimdSet* set : sets)
            if (std::strcmp(set->name, wanted) == 0)
                return set;
        std::fprintf(stderr, "TNWL_SIMD=%s: this processor has no such set of kernels; running %s\n", wanted,
                     sets.front()->name);
        return sets.front();
    }();
    return forced;
}

}  // namespace

const SimdSet& simd_set()
{
    static const SimdSet& chosen = forced_set() ? *forced_set() : *sets_this_processor_runs().front();
    return chosen;
}

std::vector<const SimdSet*> runnable_simd_sets()
{
    if (forced_set())
        return {forced_set()};
    return sets_this_processor_runs();
}

// Reads the processor's own list, since a forced name can leave the plain set out of
// runnable_simd_sets().
const SimdSet& plain_simd_set() { return *sets_this_processor_runs().back(); }

bool unfilter_row(std::uint8_t* row, const std::uint8_t* prior, std::size_t length, int pixel_bytes)
{
    return simd_set().unfilters->row(row, prior, length, pixel_bytes);
}

std::size_t unfilter_lines(std::uint8_t* lines, const std::uint8_t* prior, std::size_t count, std::size_t length,
                           int pixel_bytes)
{
    return simd_set().unfilters->lines(lines, prior, count, length, pixel_bytes);
}

std::vector<const PngUnfilters*> runnable_png_unfilters()
{
    std::vector<const PngUnfilters*> unfilters;
    for (const SimdSet* set : runnable_simd_sets())
        unfilters.push_back(set->unfilters);
    return unfilters;
}

const LanczosKernels& lanczos_kernels() { return *simd_set().lanczos; }

std::vector<const LanczosKernels*> runnable_lanczos_kernels()
{
    std::vector<const LanczosKernels*> kernels;
    for (const SimdSet* set : runnable_simd_sets())
        kernels.push_back(set->lanczos);
    return kernels;
}

void clear_upper_vector_state() { simd_set().clear_upper(); }
