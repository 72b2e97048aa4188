#pragma once

#include "viewer/pictures/shrink/lanczos_across.h"
#include "viewer/pictures/shrink/lanczos_down.h"
#include "viewer/pictures/shrink/resample_region.h"

#include <QSize>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Source row `y` of 8-bit samples.
using SourceRow = std::function<const std::uint8_t*(int y)>;

// Runs of consecutive output rows of a resampled region (see ResampleRegion), such as the whole
// Lanczos-3 shrink, made with both passes by one thread, which narrows the source rows each run
// needs into a ring of its own: one LanczosBand per thread, so that several threads can make the
// rows of one result at once, with the same pixels.
class LanczosBand {
public:
    // `plan` is shared by the bands of one result.
    LanczosBand(const ResampleRegion& plan, int channels, const LanczosKernels& kernels);

    // Output rows [begin, end) of the whole resampled picture into `lines`, which hold the region,
    // asking `row` for whole source rows in increasing order.
    void make(int begin, int end, const ResultLines& lines, const SourceRow& row);
    // Of every source pixel narrowed so far; 255 without an alpha channel.
    std::uint8_t lowest_alpha() const { return across_.lowest_alpha(); }

private:
    float* slot(int y) { return ring_.data() + std::size_t(y % ring_rows_) * across_.row_floats(); }

    const LanczosKernels& kernels_;
    ResampleAxis down_;
    int top_, skip_, span_width_;  // the region's first row, and its columns within the span
    std::size_t from_bytes_;       // where a source row's first column read begins
    LanczosAcross across_;
    int ring_rows_;
    std::vector<float> ring_;  // the latest source rows narrowed, row y at y % ring_rows_
    std::vector<float> sums_;
    std::vector<const float*> held_;
    int narrowed_ = -1;        // the last source row narrowed
};

// The lowest alpha that the bands of one shrink, each made, have narrowed.
std::uint8_t lowest_alpha_of(const std::vector<std::optional<LanczosBand>>& bands);
