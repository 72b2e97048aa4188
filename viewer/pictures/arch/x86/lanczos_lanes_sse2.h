#pragma once

// The SSE2 lanes of the Lanczos kernels' loops (lanczos_kernel_loops.h), which the AVX2 lanes take
// for the ends of rows.

#include "viewer/pictures/arch/lanczos_kernel_loops.h"

#include <immintrin.h>

namespace {

// One pixel per vector: the SSE2 baseline, and the last odd pixels of a row for wider lanes.
struct PixelLanes {
    using Pixel = PixelLanes;
    using Floats = __m128;
    static constexpr int PIXELS = 1;
    static constexpr std::size_t FLOATS = 4;

    static Floats load(const float* p) { return _mm_loadu_ps(p); }
    static void store(float* p, Floats v) { _mm_storeu_ps(p, v); }
    static Floats zero() { return _mm_setzero_ps(); }
    static Floats splat(float v) { return _mm_set1_ps(v); }
    static Floats add(Floats a, Floats b) { return _mm_add_ps(a, b); }
    static Floats min(Floats a, Floats b) { return _mm_min_ps(a, b); }
    static Floats max(Floats a, Floats b) { return _mm_max_ps(a, b); }
    static Floats mul_add(Floats a, Floats b, Floats c) { return _mm_add_ps(_mm_mul_ps(a, b), c); }
    static __m128 pixel_sum(Floats v) { return v; }
    // Each pixel's alpha in all four of its lanes.
    static Floats alphas(Floats v) { return _mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 3, 3, 3)); }
    static float alpha(Floats v) { return _mm_cvtss_f32(alphas(v)); }
    static Floats truncated(Floats v) { return _mm_cvtepi32_ps(_mm_cvttps_epi32(v)); }

    template <int CHANNELS>
    static Floats from_samples(const std::uint8_t* samples)
    {
        const __m128i zero = _mm_setzero_si128();
        const __m128i bytes = _mm_cvtsi32_si128(int(packed_pixel<CHANNELS>(samples)));
        return _mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, zero), zero));
    }
    // The lowest of each lane over the vector's pixels.
    static __m128 lowest_pixel(Floats v) { return v; }
    static Floats premultiplied(Floats v)
    {
        const __m128 alpha_lane = _mm_castsi128_ps(_mm_set_epi32(-1, 0, 0, 0));
        const __m128 scaled = _mm_mul_ps(v, _mm_mul_ps(alphas(v), splat(1.0f / 255.0f)));
        return _mm_or_ps(_mm_andnot_ps(alpha_lane, scaled), _mm_and_ps(alpha_lane, v));
    }
    // Truncates `v`, which lies within 0 and 256, to bytes.
    static void store_bytes(std::uint8_t* out, Floats v)
    {
        const __m128i words = _mm_packs_epi32(_mm_cvttps_epi32(v), _mm_setzero_si128());
        _mm_storeu_si32(out, _mm_packus_epi16(words, words));
    }
};

}  // namespace
