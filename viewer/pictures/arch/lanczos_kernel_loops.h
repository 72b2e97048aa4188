#pragma once

// The Lanczos kernels' loops, written once over a set of vector lanes and compiled by one file per
// instruction set. Everything here has internal linkage and no inline function of the standard
// library is used, so that the linker can never let a copy compiled for AVX2 serve the baseline.
//
// A set's lanes hold `PIXELS` pixels of four floats; its `Pixel` lanes hold one, for the ends of
// rows and the sums of a tap. Every set adds in the same order, and multiplies and adds apart, so
// that every set's pixels are the same to the bit.

#include "viewer/pictures/arch/kernel_sets.h"

namespace {

// Samples to a pixel's B, G, R, A bytes, B lowest.
template <int CHANNELS>
std::uint32_t packed_pixel(const std::uint8_t* s)
{
    constexpr std::uint32_t OPAQUE = 0xFF000000u;
    if constexpr (CHANNELS == 1)
        return s[0] * 0x010101u | OPAQUE;
    if constexpr (CHANNELS == 2)
        return s[0] * 0x010101u | std::uint32_t(s[1]) << 24;
    if constexpr (CHANNELS == 3)
        return std::uint32_t(s[2] | s[1] << 8 | s[0] << 16) | OPAQUE;
    if constexpr (CHANNELS == 4)
        return std::uint32_t(s[2] | s[1] << 8 | s[0] << 16) | std::uint32_t(s[3]) << 24;
}

// Calls `step(lanes, x)` for every pixel x of a row, as many at a time as `Wide` holds.
template <class Wide, class Step>
void each_pixel(int width, Step step)
{
    int x = 0;
    for (; x + Wide::PIXELS <= width; x += Wide::PIXELS)
        step(Wide{}, x);
    for (; x < width; ++x)
        step(typename Wide::Pixel{}, x);
}

template <class Wide, int CHANNELS>
std::uint8_t widen_pixels(const std::uint8_t* samples, int width, float* out)
{
    using Pixel = typename Wide::Pixel;
    typename Pixel::Floats lowest = Pixel::splat(255.0f);
    each_pixel<Wide>(width, [&](auto lanes, int x) {
        using Lanes = decltype(lanes);
        const typename Lanes::Floats pixels =
            Lanes::template from_samples<CHANNELS>(samples + std::size_t(x) * CHANNELS);
        if constexpr (CHANNELS % 2 == 0) {
            lowest = Pixel::min(lowest, Lanes::lowest_pixel(pixels));
            Lanes::store(out + 4 * x, Lanes::premultiplied(pixels));
        } else {
            Lanes::store(out + 4 * x, pixels);
        }
    });
    return std::uint8_t(Pixel::alpha(lowest));
}

template <class Wide>
std::uint8_t widen_row(const std::uint8_t* samples, int width, int channels, float* out)
{
    switch (channels) {
    case 1: return widen_pixels<Wide, 1>(samples, width, out);
    case 2: return widen_pixels<Wide, 2>(samples, width, out);
    case 3: return widen_pixels<Wide, 3>(samples, width, out);
    default: return widen_pixels<Wide, 4>(samples, width, out);
    }
}

// Two running sums over alternate taps, so that each addition need not wait for the one before.
template <class Wide>
typename Wide::Pixel::Floats weighed_pixels(const float* weights, const float* pixels, int count)
{
    using Pixel = typename Wide::Pixel;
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
    typename Pixel::Floats sum = Wide::pixel_sum(Wide::add(even, odd));
    for (; k < count; ++k)
        sum = Pixel::mul_add(Pixel::load(weights + 4 * k), Pixel::load(pixels + 4 * k), sum);
    return sum;
}

template <class Wide>
void narrow_row(const float* pixels, LanczosTapView taps, int width, float* out)
{
    for (int x = 0; x < width; ++x) {
        const std::size_t offset = taps.offsets[x];
        const int count = int(taps.offsets[x + 1] - offset);
        const float* first = pixels + std::size_t(taps.firsts[x]) * 4;
        Wide::Pixel::store(out + std::size_t(x) * 4, weighed_pixels<Wide>(taps.weights + offset * 4, first, count));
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
    using Pixel = typename Wide::Pixel;
    for (; at < floats; at += Pixel::FLOATS)
        sum_block<Pixel, 1>(rows, weights, count, at, out);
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
