/*
 * Runs vzeroupper only where the processor has AVX, since it is an illegal instruction elsewhere.
 */
#include "viewer/pictures/vector_state.h"

#include <immintrin.h>

namespace {

__attribute__((target("avx"))) void zero_upper() { _mm256_zeroupper(); }

}  // namespace

void clear_upper_vector_state()
{
    static const bool has_avx = __builtin_cpu_supports("avx");
    if (has_avx)
        zero_upper();
}
