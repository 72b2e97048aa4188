/*
 * Narrows one row at a time: the samples are widened into a scratch row of four floats per pixel,
 * then the horizontal taps are applied to it. The scratch row is overwritten by each call, so
 * calls on one object must not overlap.
 */
#include "viewer/pictures/lanczos_across.h"

#include <algorithm>

namespace {

constexpr int CHANNELS = 4;

}  // namespace

LanczosAcross::LanczosAcross(int source_width, int bands, int target_width, const LanczosKernels& kernels)
    : kernels_(kernels),
      bands_(bands),
      row_floats_(std::size_t(target_width) * CHANNELS),
      taps_(source_width, target_width, CHANNELS),
      wide_row_(std::size_t(source_width) * CHANNELS)
{
}

void LanczosAcross::narrow(const std::uint8_t* samples, float* out)
{
    const int source_width = int(wide_row_.size() / CHANNELS);
    lowest_alpha_ = std::min(lowest_alpha_, kernels_.widen(samples, source_width, bands_, wide_row_.data()));
    kernels_.narrow(wide_row_.data(), taps_.view(), int(row_floats_ / CHANNELS), out);
}
