/*
 * Sums narrowed rows vertically into output rows and rounds them into the result image. Each
 * add_row() stores only the row's address, then makes every output whose last tap has now arrived;
 * first_held_row() tells the caller which rows it may overwrite. The free functions do the same
 * work for callers that manage their own rows. take_result() moves the image out, so it comes last
 * and once.
 */
#include "viewer/pictures/shrink/lanczos_down.h"

#include <algorithm>
#include <new>

QImage blank_lanczos_result(QSize target, bool alpha_channel)
{
    QImage image(target, alpha_channel ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    // QImage reports a failed allocation as a null image, not by throwing.
    if (image.isNull())
        throw std::bad_alloc();
    return image;
}

void make_lanczos_row(const LanczosKernels& kernels, const LanczosTaps& taps, const float* const* rows, float* sums,
                      int width, std::uint8_t* line, int skip, int shown)
{
    kernels.sum_down(rows, taps.weights.data(), int(taps.weights.size()), std::size_t(width) * 4, sums);
    kernels.round(sums + std::size_t(skip) * 4, shown < 0 ? width : shown, line);
}

QImage finished_lanczos_result(QImage result, std::uint8_t lowest_alpha)
{
    // Every alpha sample was 255: the same pixels, shown as the opaque image they are.
    if (result.hasAlphaChannel() && lowest_alpha == 255)
        result.reinterpretAsFormat(QImage::Format_RGB32);
    return result;
}

LanczosDown::LanczosDown(int source_height, QSize target, bool alpha_channel, const LanczosKernels& kernels)
    : kernels_(kernels),
      source_height_(source_height),
      latest_rows_(std::size_t(std::min(source_height, max_lanczos3_taps(source_height, target.height())))),
      sum_row_(std::size_t(target.width()) * 4),
      next_down_(lanczos3_taps(0, source_height, target.height())),
      result_(blank_lanczos_result(target, alpha_channel))
{
    held_rows_.reserve(latest_rows_.size());
}

void LanczosDown::add_row(const float* row)
{
    latest_rows_[std::size_t(rows_added_) % latest_rows_.size()] = row;
    ++rows_added_;
    emit_ready_rows();
}

int LanczosDown::first_held_row() const
{
    // Only rows from the next output's first tap on are kept; after the last output no added row
    // is needed.
    return rows_emitted_ < result_.height() ? std::min(next_down_.first, rows_added_) : rows_added_;
}

void LanczosDown::emit_ready_rows()
{
    // Taps on rows 2 to 7 are complete once rows_added_ is 8. One added row can complete several
    // outputs, as when enlarging or at the bottom edge.
    while (rows_emitted_ < result_.height() && next_down_.first + int(next_down_.weights.size()) <= rows_added_) {
        emit_row();
        if (++rows_emitted_ < result_.height())
            next_down_ = lanczos3_taps(rows_emitted_, source_height_, result_.height());
    }
}

void LanczosDown::emit_row()
{
    held_rows_.clear();
    for (std::size_t k = 0; k < next_down_.weights.size(); ++k)
        held_rows_.push_back(latest_rows_[std::size_t(next_down_.first + int(k)) % latest_rows_.size()]);
    make_lanczos_row(kernels_, next_down_, held_rows_.data(), sum_row_.data(), result_.width(),
                     result_.scanLine(rows_emitted_));
}

QImage LanczosDown::take_result(std::uint8_t lowest_alpha)
{
    return finished_lanczos_result(std::move(result_), lowest_alpha);
}
