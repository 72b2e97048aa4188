#pragma once

#include "viewer/pictures/png/picture_failure.h"
#include "viewer/pictures/png/png_inflate_ahead.h"
#include "viewer/pictures/png/png_pixel_format.h"
#include "viewer/pictures/png/png_rows.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

// Rows of one width (a whole picture's, or one Adam7 pass's), unfiltered one window after another.
class PngFilteredRows {
public:
    PngFilteredRows(const PngPixelFormat& format, std::uint32_t width);

    // Bytes of a row in the stream, with its filter-type byte.
    std::size_t line() const { return row_bytes_ + 1; }

    // Unfilters the `rows` inflated rows of `window` in place, where they stay for samples() until
    // the next call; none, or why not.
    PictureFailure undo(std::uint8_t* window, std::size_t rows);

    // The i-th row of the window in 8-bit samples, valid until the next call.
    const std::uint8_t* samples(std::size_t i)
    {
        return to_samples_.of(window_ + i * line() + 1, width_, samples_.data());
    }

private:
    int filter_bytes_;
    PngRowSamples to_samples_;
    std::uint32_t width_;
    std::size_t row_bytes_;
    std::uint8_t* window_ = nullptr;
    std::vector<std::uint8_t> prior_;
    std::vector<std::uint8_t> samples_;
};

// The next `count` rows of `inflate`'s stream, inflated on a thread of their own a few windows of
// about `window_bytes` ahead (PngInflateAhead), unfiltered a window at a time and handed to
// `take(y, samples)` in turn while they are still in cache. None, or why not.
template <typename Take>
PictureFailure inflated_rows(PngInflate& inflate, PngFilteredRows& rows, std::uint32_t count, std::size_t window_bytes,
                             const Take& take)
{
    const std::size_t window_rows = std::clamp<std::size_t>(window_bytes / rows.line(), 1, count);
    PngInflateAhead ahead(inflate, window_rows * rows.line(), std::uint64_t(count) * rows.line());
    for (std::uint32_t top = 0; top < count; top += std::uint32_t(window_rows)) {
        const std::size_t in_window = std::min<std::size_t>(window_rows, count - top);
        const PngInflateAhead::Window window = ahead.next();
        if (!window.bytes)
            return window.failure;
        if (PictureFailure failure = rows.undo(window.bytes, in_window))
            return failure;
        for (std::size_t i = 0; i < in_window; ++i)
            take(top + std::uint32_t(i), rows.samples(i));
    }
    return {};
}
