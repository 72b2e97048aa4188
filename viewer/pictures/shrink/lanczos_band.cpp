/*
 * Makes output rows with both passes on one thread: make() narrows the source rows that an
 * output's taps need and the ring lacks, then sums the rows of all its taps into a line of the
 * result. The ring is as deep as the most taps an output can have, so one output's rows never
 * overwrite each other. Runs must come in increasing order, since narrowed_ is the only record of
 * what the ring holds.
 */
#include "viewer/pictures/shrink/lanczos_band.h"

#include <algorithm>
#include <utility>

LanczosBand::LanczosBand(const ResampleRegion& plan, int channels, const LanczosKernels& kernels)
    : kernels_(kernels),
      down_(plan.down),
      top_(plan.region.top()),
      skip_(plan.region.left() - plan.span_begin),
      span_width_(plan.span_width()),
      from_bytes_(std::size_t(plan.across_taps->from()) * std::size_t(channels)),
      across_(plan.across_taps->to() - plan.across_taps->from(), channels, span_width_, kernels,
              LanczosAcross::MAX_TABLE_BYTES, plan.across_taps),
      ring_rows_(std::min(down_.in_length, down_.max_taps())),
      ring_(std::size_t(ring_rows_) * across_.row_floats()),
      sums_(std::size_t(span_width_) * 4)
{
    held_.reserve(std::size_t(ring_rows_));
}

void LanczosBand::make(int begin, int end, const ResultLines& lines, const SourceRow& row)
{
    for (int out = begin; out < end; ++out) {
        const LanczosTaps taps = down_.taps(out);
        // With narrowed_ at 9 and taps on rows 6 to 13, only rows 10 to 13 are narrowed.
        const int last = taps.first + int(taps.weights.size()) - 1;
        // Rows narrowed for an earlier run are still in the ring when this run follows straight on.
        for (int y = std::max(narrowed_ + 1, taps.first); y <= last; ++y)
            across_.narrow(row(y) + from_bytes_, slot(y));
        narrowed_ = last;
        held_.clear();
        for (int y = taps.first; y <= last; ++y)
            held_.push_back(slot(y));
        // The sums cover the whole span; skip_ drops its columns left of the region.
        make_lanczos_row(kernels_, taps, held_.data(), sums_.data(), span_width_, lines.line(out - top_), skip_,
                         lines.width);
    }
}

std::uint8_t lowest_alpha_of(const std::vector<std::optional<LanczosBand>>& bands)
{
    std::uint8_t lowest = 255;
    for (const std::optional<LanczosBand>& band : bands)
        lowest = std::min(lowest, band->lowest_alpha());
    return lowest;
}
