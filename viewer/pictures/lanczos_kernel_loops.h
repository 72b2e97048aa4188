#pragma once

// The Lanczos kernels' loops, written once over a set of vector lanes and compiled by one file per
// instruction set. Everything here has internal linkage and no inline function of the standard
// library is used, so that the linker can never let a copy compiled for AVX2 serve the baseline.

#include "viewer/pictures/lanczos_kernels.h"

#include <immintrin.h>

namespace {

// Samples to a pixel's B, G, R, A bytes, B lowest.
template <int BANDS>
std::uint32_t packed_pixel(const std::uint8_t* s)
{
    constexpr std::uint32_t OPAQUE = 0xFF000000u;
    if constexpr (BANDS == 1)
        return s[0] * 0x010101u | OPAQUE;
    if constexpr (BANDS == 2)
        return s[0] * 0x010101u | std::uint32_t(s[1]) << 24;
    if constexpr (BANDS == 3)
        return std::uint32_t(s[2] | s[1] << 8 | s[0] << 16) | OPAQUE;
    if constexpr (BANDS == 4)
        return std::uint32_t(s[2] | s[1] << 8 | s[0] << 16) | std::uint32_t(s[3]) << 24;
}

// One pixel per vector: the SSE2 baseline, and the last odd pixels of a row for wider lanes.
struct PixelLanes {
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
    static Floats truncated(Floats v) { return _mm_cvtepi32_ps(_mm_cvttps_epi32(v)); }

    template <int BANDS>
    static Floats from_samples(const std::uint8_t* samples)
    {
        const __m128i zero = _mm_setzero_si128();
        const __m128i bytes = _mm_cvtsi32_si128(int(packed_pixel<BANDS>(samples)));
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

// Calls `step(lanes, x)` for every pixel x of a row, as many at a time as `Wide` holds.
template <class Wide, class Step>
void each_pixel(int width, Step step)
{
    int x = 0;
    for (; x + Wide::PIXELS <= width; x += Wide::PIXELS)
        step(Wide{}, x);
    for (; x < width; ++x)
        step(PixelLanes{}, x);
}

template <class Wide, int BANDS>
std::uint8_t widen_pixels(const std::uint8_t* samples, int width, float* out)
{
    __m128 lowest = _mm_set1_ps(255.0f);
    each_pixel<Wide>(width, [&](auto lanes, int x) {
        using Lanes = decltype(lanes);
        const typename Lanes::Floats pixels = Lanes::template from_samples<BANDS>(samples + std::size_t(x) * BANDS);
        if constexpr (BANDS % 2 == 0) {
            lowest = _mm_min_ps(lowest, Lanes::lowest_pixel(pixels));
            Lanes::store(out + 4 * x, Lanes::premultiplied(pixels));
        } else {
            Lanes::store(out + 4 * x, pixels);
        }
    });
    return std::uint8_t(_mm_cvtss_f32(_mm_shuffle_ps(lowest, lowest, _MM_SHUFFLE(3, 3, 3, 3))));
}

template <class Wide>
std::uint8_t widen_row(const std::uint8_t* samples, int width, int bands, float* out)
{
    switch (bands) {
    case 1: return widen_pixels<Wide, 1>(samples, width, out);
    case 2: return widen_pixels<Wide, 2>(samples, width, out);
    case 3: return widen_pixels<Wide, 3>(samples, width, out);
    default: return widen_pixels<Wide, 4>(samples, width, out);
    }
}

// Two running sums over alternate taps, so that each addition need not wait for the one before.
template <class Wide>
__m128 weighed_pixels(const float* weights, const float* pixels, int count)
{
    constexpr int STEP = Wide::PIXELS;
    typename Wide::Floats even = Wide::zero(), odd = Wide::zero();
    int k = 0;
    for (; k + 2 * STEP <= count; k += 2 * STEP) {
        even = Wide::mul_add(Wide::load(weights + 4 * k), Wide::load(pixels + 4 * k), even);
        odd = Wide::mul_add(Wide::load(weights + 4 * (k + STEP)), Wide::load(pixels + 4 * (k + STEP)), odd);
    }
    if (k + STEP <= count) {
        even = Wide::mul_add(Wide::load(weights + 4 * k), Wide::load(pixels + 4 * k), even);
        k += STEP;
    }
    __m128 sum = Wide::pixel_sum(Wide::add(even, odd));
    for (; k < count; ++k)
        sum = PixelLanes::mul_add(PixelLanes::load(weights + 4 * k), PixelLanes::load(pixels + 4 * k), sum);
    return sum;
}

template <class Wide>
void narrow_row(const float* pixels, LanczosTapView taps, int width, float* out)
{
    for (int x = 0; x < width; ++x) {
        const std::size_t offset = taps.offsets[x];
        const int count = int(taps.offsets[x + 1] - offset);
        const float* first = pixels + std::size_t(taps.firsts[x]) * 4;
        PixelLanes::store(out + std::size_t(x) * 4, weighed_pixels<Wide>(taps.weights + offset * 4, first, count));
    }
}

// Sums `VECTORS` neighbouring vectors of the held rows in registers, each weight loaded once for all of them.
template <class Lanes, int VECTORS>
void sum_block(const float* const* rows, const float* weights, int count, std::size_t at, float* out)
{
    typename Lanes::Floats sum[VECTORS];
#pragma GCC unroll 4
    for (int i = 0; i < VECTORS; ++i)
        sum[i] = Lanes::zero();
    for (int k = 0; k < count; ++k) {
        const typename Lanes::Floats weight = Lanes::splat(weights[k]);
        const float* row = rows[k] + at;
#pragma GCC unroll 4
        for (int i = 0; i < VECTORS; ++i)
            sum[i] = Lanes::mul_add(weight, Lanes::load(row + std::size_t(i) * Lanes::FLOATS), sum[i]);
    }
#pragma GCC unroll 4
    for (int i = 0; i < VECTORS; ++i)
        Lanes::store(out + at + std::size_t(i) * Lanes::FLOATS, sum[i]);
}

template <class Wide>
void sum_down(const float* const* rows, const float* weights, int count, std::size_t floats, float* out)
{
    constexpr std::size_t BLOCK = 4 * Wide::FLOATS;
    std::size_t at = 0;
    for (; at + BLOCK <= floats; at += BLOCK)
        sum_block<Wide, 4>(rows, weights, count, at, out);
    for (; at + Wide::FLOATS <= floats; at += Wide::FLOATS)
        sum_block<Wide, 1>(rows, weights, count, at, out);
    for (; at < floats; at += PixelLanes::FLOATS)
        sum_block<PixelLanes, 1>(rows, weights, count, at, out);
}

// Clamps the alpha to 0..255 first and each colour then to its alpha, as premultiplied pixels require.
template <class Wide>
void round_row(const float* sums, int width, std::uint8_t* out)
{
    each_pixel<Wide>(width, [&](auto lanes, int x) {
        using Lanes = decltype(lanes);
        const typename Lanes::Floats half = Lanes::splat(0.5f);
        const typename Lanes::Floats raised = Lanes::max(Lanes::add(Lanes::load(sums + 4 * x), half), Lanes::zero());
        const typename Lanes::Floats alpha = Lanes::truncated(Lanes::min(raised, Lanes::splat(255.0f)));
        Lanes::store_bytes(out + 4 * x, Lanes::min(raised, Lanes::add(Lanes::alphas(alpha), half)));
    });
}

template <class Wide>
constexpr LanczosKernels kernels_for(const char* name)
{
    return {name, widen_row<Wide>, narrow_row<Wide>, sum_down<Wide>, round_row<Wide>};
}

}  // namespace
