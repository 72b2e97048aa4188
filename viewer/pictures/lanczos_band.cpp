/*
 * Narrows source rows into a ring, then sums for each output row the ring rows its taps cover. The
 * last narrowed row is remembered between make() calls, so runs given to one band must go
 * downwards: a source row already passed is not narrowed again, even if its slot was overwritten.
 */
#include "viewer/pictures/lanczos_band.h"

#include <algorithm>
#include <utility>

LanczosBand::LanczosBand(QSize source, int bands, QSize target, const LanczosKernels& kernels,
                         std::shared_ptr<const LanczosTapTable> taps)
    : kernels_(kernels),
      source_height_(source.height()),
      target_height_(target.height()),
      across_(source.width(), bands, target.width(), kernels, LanczosAcross::MAX_TABLE_BYTES, std::move(taps)),
      ring_rows_(std::min(source.height(), max_lanczos3_taps(source.height(), target.height()))),
      ring_(std::size_t(ring_rows_) * across_.row_floats()),
      sums_(std::size_t(target.width()) * 4)
{
    held_.reserve(std::size_t(ring_rows_));
}

void LanczosBand::make(int begin, int end, const ResultLines& lines, const SourceRow& row)
{
    for (int out = begin; out < end; ++out) {
        const LanczosTaps taps = lanczos3_taps(out, source_height_, target_height_);
        const int last = taps.first + int(taps.weights.size()) - 1;
        // Rows narrowed for an earlier run are still in the ring when this run follows straight on.
        for (int y = std::max(narrowed_ + 1, taps.first); y <= last; ++y)
            across_.narrow(row(y), slot(y));
        narrowed_ = last;
        held_.clear();
        // Gathers pointers in source order to match the weights, since the ring wraps: with 6
        // slots, rows 4 to 8 lie in slots 4, 5, 0, 1, 2.
        for (int y = taps.first; y <= last; ++y)
            held_.push_back(slot(y));
        make_lanczos_row(kernels_, taps, held_.data(), sums_.data(), lines.width, lines.line(out));
    }
}

std::uint8_t lowest_alpha_of(const std::vector<std::optional<LanczosBand>>& bands)
{
    // A band that narrowed nothing reports 255 and leaves the minimum alone.
    std::uint8_t lowest = 255;
    for (const std::optional<LanczosBand>& band : bands)
        lowest = std::min(lowest, band->lowest_alpha());
    return lowest;
}
