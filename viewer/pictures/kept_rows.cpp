/*
 * Collects decoded rows, moving bytes only when it must. add() leaves a row that already lies at
 * its in_place() address; the first one elsewhere starts a copy, and from then on every row is
 * copied. take() gives away the copy or the stream memory, so it ends the collecting.
 */
#include "viewer/pictures/kept_rows.h"

#include <cstring>
#include <utility>

KeptRows::KeptRows(const PngDecoder& png, WholeStreamMemory& memory)
    : png_(png), memory_(memory), size_(int(png.width()), int(png.height())), channels_(png.channels()),
      row_bytes_(std::size_t(size_.width()) * std::size_t(channels_))
{
}

const std::uint8_t* KeptRows::in_place(int y) const
{
    // With 300-byte rows, row 2 starts at 1 + 2 * 301 = 603, just past its filter byte.
    const std::size_t at = 1 + std::size_t(y) * (row_bytes_ + 1);
    if (!png_.went_whole() || !memory_.held() || at + row_bytes_ > memory_.bytes())
        return nullptr;
    return memory_.data() + at;
}

void KeptRows::add(int y, const std::uint8_t* samples)
{
    if (!copy_ && samples == in_place(y))
        return;
    if (!copy_) {
        // The inflated memory may still hold the rows above, so here the copy needs a buffer of
        // its own.
        if (png_.went_whole()) {
            copy_.emplace(size_, channels_);
        } else {
            const std::size_t spare = memory_.bytes();
            copy_.emplace(size_, channels_, memory_.take(), spare);
        }
        for (int above = 0; above < y; ++above)
            std::memcpy(copy_->row(above), in_place(above), row_bytes_);
    }
    std::memcpy(copy_->row(y), samples, row_bytes_);
}

DecodedPicture KeptRows::take()
{
    if (copy_) {
        // Inflated whole but converted on the way out (a palette, 16 bits): the copy is what stays.
        if (png_.went_whole())
            memory_.release();
        return std::move(*copy_);
    }
    const std::size_t held = memory_.bytes();
    return DecodedPicture(size_, channels_, memory_.take(), held, 1, row_bytes_ + 1);
}
