#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The taps of one axis as plain arrays, laid out as LanczosTapTable holds them with four lanes:
// each weight repeated for the B, G, R and A of a pixel.
struct LanczosTapView {
    const int* firsts;
    const std::size_t* offsets;  // one more than outputs
    const float* weights;
};

// The pixel loops of the Lanczos shrink, compiled once for each instruction set. Pixels are four
// floats, B, G, R, A, premultiplied when there is an alpha channel.
struct LanczosKernels {
    const char* name;
    // A row of 8-bit samples, `channels` per pixel (straight alpha), to pixels; returns the row's
    // lowest alpha, 255 without an alpha channel.
    std::uint8_t (*widen)(const std::uint8_t* samples, int width, int channels, float* pixels);
    // The horizontal pass: `width` output pixels from a widened row.
    void (*narrow)(const float* pixels, LanczosTapView taps, int width, float* out);
    // The vertical pass: `floats` sums of `count` rows, each row weighed by its weight.
    void (*sum_down)(const float* const* rows, const float* weights, int count, std::size_t floats, float* out);
    // Rounds sums to 8-bit B, G, R, A, half up, no colour above its alpha.
    void (*round)(const float* sums, int width, std::uint8_t* out);
};

// The kernels of the chosen set (simd_set()).
const LanczosKernels& lanczos_kernels();
// Every set runnable_simd_sets() gives, so that tests can hold each to the same results.
std::vector<const LanczosKernels*> runnable_lanczos_kernels();
