/*
 * Narrows source rows horizontally in one of two ways, chosen by the size of the weight table. A
 * small table holds each weight in four lanes, and the whole row is widened to floats and narrowed
 * in one kernel call. A larger one holds each weight once, and the constructor plans stretches of
 * outputs that are widened and narrowed in turn. Scratch buffers and the lowest alpha change with
 * each row, so an object serves one thread at a time, while the constant tap table can be shared.
 */
#include "viewer/pictures/shrink/lanczos_across.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int CHANNELS = 4;

// The weights of one stretch, four lanes each, at most (unless a single output has more): they and
// the stretch's pixels stay in cache while it is narrowed.
constexpr std::size_t STRETCH_FLOATS = 64 * 1024;

}  // namespace

std::shared_ptr<const LanczosTapTable> LanczosAcross::taps_for(int source_width, int target_width,
                                                               std::size_t max_table_bytes)
{
    return taps_for(ResampleAxis{source_width, target_width}, 0, target_width, max_table_bytes);
}

std::shared_ptr<const LanczosTapTable> LanczosAcross::taps_for(const ResampleAxis& axis, int begin, int end,
                                                               std::size_t max_table_bytes)
{
    // An upper bound, as if every output had the most taps: 1000 outputs of up to 60 taps give
    // 240000 floats, 960000 bytes, which fits the default 8 MiB.
    const std::size_t floats = std::size_t(axis.max_taps()) * std::size_t(end - begin) * CHANNELS;
    const bool whole = floats * sizeof(float) <= max_table_bytes;
    return std::make_shared<const LanczosTapTable>(axis, begin, end, whole ? CHANNELS : 1);
}

LanczosAcross::LanczosAcross(int source_width, int channels, int target_width, const LanczosKernels& kernels,
                             std::size_t max_table_bytes, std::shared_ptr<const LanczosTapTable> taps)
    : kernels_(kernels), channels_(channels), row_floats_(std::size_t(target_width) * CHANNELS),
      taps_(taps ? std::move(taps) : taps_for(source_width, target_width, max_table_bytes))
{
    // Leaves stretches_ empty, which is how narrow() knows to take the row whole.
    if (taps_->lanes() == CHANNELS) {
        wide_row_.resize(std::size_t(source_width) * CHANNELS);
        return;
    }
    std::size_t widest = 0;
    for (int begin = 0, covered = 0; begin < target_width;) {
        // A stretch takes its first output whatever its size, so the loop always advances. With
        // 6000 taps an output, 24000 floats each, two fit in 65536 and a third starts the next
        // stretch.
        int end = begin + 1;
        std::size_t floats = std::size_t(taps_->count(begin)) * CHANNELS;
        while (end < target_width && floats + std::size_t(taps_->count(end)) * CHANNELS <= STRETCH_FLOATS)
            floats += std::size_t(taps_->count(end++)) * CHANNELS;
        // Stretches meet, and the last reaches the row's end, so that every pixel counts for the lowest alpha.
        const int from = std::min(covered, taps_->first(begin));
        const int to = end == target_width ? source_width : taps_->first(end - 1) + taps_->count(end - 1);
        stretches_.push_back({begin, end, from, to});
        // One size serves both scratch buffers, so it covers the larger of a stretch's weights and
        // its pixels.
        widest = std::max(widest, std::max(floats, std::size_t(to - from) * CHANNELS));
        covered = to;
        begin = end;
    }
    wide_row_.resize(widest);
    // Reserved here so that resizing for each stretch does not allocate again.
    weights_.reserve(widest);
}

void LanczosAcross::narrow(const std::uint8_t* samples, float* out)
{
    if (stretches_.empty()) {
        // The buffer was sized from the source width, so its size gives the width back.
        const int source_width = int(wide_row_.size() / CHANNELS);
        lowest_alpha_ = std::min(lowest_alpha_, kernels_.widen(samples, source_width, channels_, wide_row_.data()));
        kernels_.narrow(wide_row_.data(), taps_->view(), int(row_floats_ / CHANNELS), out);
        return;
    }
    for (const Stretch& stretch : stretches_)
        narrow_stretch(samples, stretch, out);
}

void LanczosAcross::narrow_stretch(const std::uint8_t* samples, const Stretch& stretch, float* out)
{
    const std::uint8_t alpha =
        kernels_.widen(samples + std::size_t(stretch.from) * std::size_t(channels_), stretch.to - stretch.from, channels_, wide_row_.data());
    lowest_alpha_ = std::min(lowest_alpha_, alpha);
    firsts_.clear();
    // Offsets count taps, not floats, with one entry more than there are outputs: counts of 6, 6
    // and 5 give 0, 6, 12, 17, and 68 floats of weights.
    offsets_.assign(1, 0);
    for (int o = stretch.begin; o < stretch.end; ++o) {
        // Relative to the stretch, since its first widened pixel lies at index 0 of wide_row_.
        firsts_.push_back(taps_->first(o) - stretch.from);
        offsets_.push_back(offsets_.back() + std::size_t(taps_->count(o)));
    }
    weights_.resize(offsets_.back() * CHANNELS);
    float* to = weights_.data();
    for (int o = stretch.begin; o < stretch.end; ++o)
        for (const float* w = taps_->weights(o); w != taps_->weights(o) + taps_->count(o); ++w, to += CHANNELS)
            std::fill(to, to + CHANNELS, *w);
    kernels_.narrow(wide_row_.data(), {firsts_.data(), offsets_.data(), weights_.data()}, stretch.end - stretch.begin,
                    out + std::size_t(stretch.begin) * CHANNELS);
}
