/*
 * Narrows each source row into a ring slot and hands the vertical pass that slot's address, not a
 * copy.
 */
#include "viewer/pictures/shrink/lanczos_shrink.h"

LanczosShrink::LanczosShrink(QSize source, int channels, QSize target, const LanczosKernels& kernels)
    : across_(source.width(), channels, target.width(), kernels),
      down_(source.height(), target, channels % 2 == 0, kernels),
      ring_(std::size_t(down_.rows_held_at_most()) * across_.row_floats())
{
}

void LanczosShrink::add_row(const std::uint8_t* samples)
{
    // The row overwritten lies a whole ring back, before the first tap of the next output to be
    // made.
    float* slot = ring_.data() + std::size_t(rows_added_ % down_.rows_held_at_most()) * across_.row_floats();
    across_.narrow(samples, slot);
    down_.add_row(slot);
    ++rows_added_;
}

QImage LanczosShrink::take_result()
{
    return down_.take_result(across_.lowest_alpha());
}
