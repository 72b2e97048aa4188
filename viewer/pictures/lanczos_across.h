#pragma once

#include "viewer/pictures/lanczos_kernels.h"
#include "viewer/pictures/lanczos_weights.h"

#include <cstdint>
#include <vector>

// The horizontal pass of the Lanczos-3 shrink: each source row, 8-bit samples with `bands` per pixel
// (grey, grey + alpha, RGB or RGBA, straight alpha), becomes a row of `target_width` pixels, four
// floats each: B, G, R, A, premultiplied when there is an alpha band, so transparent pixels lend no colour.
class LanczosAcross {
public:
    LanczosAcross(int source_width, int bands, int target_width, const LanczosKernels& kernels = lanczos_kernels());

    std::size_t row_floats() const { return row_floats_; }
    // Fills `out` with row_floats() floats.
    void narrow(const std::uint8_t* samples, float* out);
    // Of every row narrowed so far; 255 without an alpha band.
    std::uint8_t lowest_alpha() const { return lowest_alpha_; }

private:
    const LanczosKernels& kernels_;
    int bands_;
    std::size_t row_floats_;
    LanczosTapTable taps_;
    std::vector<float> wide_row_;  // the latest source row as pixels
    std::uint8_t lowest_alpha_ = 255;
};
