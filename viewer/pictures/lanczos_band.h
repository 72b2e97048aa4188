#pragma once

#include "viewer/pictures/lanczos_across.h"
#include "viewer/pictures/lanczos_down.h"

#include <QSize>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Source row `y` of 8-bit samples.
using SourceRow = std::function<const std::uint8_t*(int y)>;

// Runs of consecutive output rows of the Lanczos-3 shrink made with both passes by one thread,
// which narrows the source rows each run needs into a ring of its own: one LanczosBand per thread,
// so that several threads can make the rows of one result at once, with the same pixels.
class LanczosBand {
public:
    // `taps`: LanczosAcross::taps_for the shrink, shared by its bands.
    LanczosBand(QSize source, int bands, QSize target, const LanczosKernels& kernels,
                std::shared_ptr<const LanczosTapTable> taps);

    // Output rows [begin, end) into `lines`, asking `row` for source rows in increasing order.
    void make(int begin, int end, const ResultLines& lines, const SourceRow& row);
    // Of every source row narrowed so far; 255 without an alpha band.
    std::uint8_t lowest_alpha() const { return across_.lowest_alpha(); }

private:
    float* slot(int y) { return ring_.data() + std::size_t(y % ring_rows_) * across_.row_floats(); }

    const LanczosKernels& kernels_;
    int source_height_, target_height_;
    LanczosAcross across_;
    int ring_rows_;
    std::vector<float> ring_;  // the latest source rows narrowed, row y at y % ring_rows_
    std::vector<float> sums_;
    std::vector<const float*> held_;
    int narrowed_ = -1;        // the last source row narrowed
};

// The lowest alpha that the bands of one shrink, each made, have narrowed.
std::uint8_t lowest_alpha_of(const std::vector<std::optional<LanczosBand>>& bands);
