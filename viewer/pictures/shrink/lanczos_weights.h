#pragma once

#include "viewer/pictures/arch/lanczos_kernels.h"

#include <cstddef>
#include <vector>

// Which inputs, and how much of each, make one output sample of a Lanczos-3 resampling along one
// axis. Shrinking, the kernel is stretched by the factor (in / out), so that it spans 3 × factor
// inputs on either side; enlarging, it keeps its own width of 3 inputs on either side, as a kernel
// squeezed below that would skip inputs. Inputs beyond an edge repeat the border one; their weight
// is added to it, so the taps are always consecutive inputs within the line. The weights sum to one.
struct LanczosTaps {
    int first = 0;
    std::vector<float> weights;
};

LanczosTaps lanczos3_taps(int out_index, int in_length, int out_length);

// More taps than this never serve one output of a resampling from `in_length` to `out_length`.
int max_lanczos3_taps(int in_length, int out_length);

// One axis of a resampling: Lanczos-3, or with `nearest` each output the one input under its centre
// (input floor((out + 0.5) × in / out)), so that a picture enlarged far shows its pixels as sharp
// squares that meet without a gap.
struct ResampleAxis {
    int in_length = 1;
    int out_length = 1;
    bool nearest = false;

    LanczosTaps taps(int out_index) const;
    int max_taps() const;
};

// The taps of every output of one axis, laid out flat so that a pass over a row reads them in order.
// Each weight is repeated `lanes` times, one for each channel of a pixel, so that a pixel's channels
// are multiplied by one contiguous group of floats.
class LanczosTapTable {
public:
    LanczosTapTable(int in_length, int out_length, int lanes);
    // Outputs [begin, end) of `axis` as outputs 0 on, their inputs counted from the first they read.
    LanczosTapTable(const ResampleAxis& axis, int begin, int end, int lanes);

    int lanes() const { return int(lanes_); }
    // The first input of the axis that the table reads, and one past the last.
    int from() const { return from_; }
    int to() const { return from_ + first(int(firsts_.size()) - 1) + count(int(firsts_.size()) - 1); }
    int first(int out_index) const { return firsts_[std::size_t(out_index)]; }
    int count(int out_index) const { return int(offsets_[std::size_t(out_index) + 1] - offsets_[std::size_t(out_index)]); }
    const float* weights(int out_index) const { return weights_.data() + offsets_[std::size_t(out_index)] * lanes_; }
    LanczosTapView view() const { return {firsts_.data(), offsets_.data(), weights_.data()}; }

private:
    std::size_t lanes_;
    int from_ = 0;
    std::vector<int> firsts_;
    std::vector<std::size_t> offsets_;  // one more than outputs: where each output's weights start
    std::vector<float> weights_;
};
