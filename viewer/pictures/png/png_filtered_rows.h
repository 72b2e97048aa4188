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
    const std::uint8_t* samples(std::size_t i) { return samples_of(window_ + i * line()); }
    // The same of a line unfiltered elsewhere, with its filter-type byte.
    const std::uint8_t* samples_of(const std::uint8_t* line) { return to_samples_.of(line + 1, width_, samples_.data()); }

    // Unfilters `count` lines in place of known filter types, the first of which needs no row above
    // (None or Sub), leaving this object as it was: any thread may, each on lines of its own.
    void undo_alone(std::uint8_t* lines, std::size_t count) const;

private:
    int filter_bytes_;
    PngRowSamples to_samples_;
    std::uint32_t width_;
    std::size_t row_bytes_;
    std::uint8_t* window_ = nullptr;
    std::vector<std::uint8_t> prior_;
    std::vector<std::uint8_t> samples_;
};

// The next `count` rows from `windows`, a window of `window_rows` at a time (the last may be
// shorter), unfiltered and handed to `take(y, samples)` in turn while they are still in cache.
// None, or why not.
template <typename Windows, typename Take>
PictureFailure unfiltered_rows(Windows& windows, PngFilteredRows& rows, std::uint32_t count, std::size_t window_rows,
                               const Take& take)
{
    for (std::uint32_t top = 0; top < count; top += std::uint32_t(window_rows)) {
        const std::size_t in_window = std::min<std::size_t>(window_rows, count - top);
        const PngInflateAhead::Window window = windows.next();
        if (!window.bytes)
            return window.failure;
        if (PictureFailure failure = rows.undo(window.bytes, in_window))
            return failure;
        for (std::size_t i = 0; i < in_window; ++i)
            take(top + std::uint32_t(i), rows.samples(i));
    }
    return {};
}

// Rows in about `window_bytes` at a time.
inline std::size_t rows_in_window(const PngFilteredRows& rows, std::uint32_t count, std::size_t window_bytes)
{
    return std::clamp<std::size_t>(window_bytes / rows.line(), 1, std::max<std::uint32_t>(count, 1));
}

// A picture's rows from its stream as ISA-L inflates it, on a thread of its own a few windows of
// about `window_bytes` ahead (PngInflateAhead).
class StreamedRows {
public:
    StreamedRows(PngInflate& inflate, std::size_t window_bytes) : inflate_(inflate), window_bytes_(window_bytes) {}

    // The stream's next `count` rows, as unfiltered_rows.
    template <typename Take>
    PictureFailure next(PngFilteredRows& rows, std::uint32_t count, const Take& take)
    {
        const std::size_t window_rows = rows_in_window(rows, count, window_bytes_);
        PngInflateAhead ahead(inflate_, window_rows * rows.line(), std::uint64_t(count) * rows.line());
        return unfiltered_rows(ahead, rows, count, window_rows, take);
    }

private:
    PngInflate& inflate_;
    std::size_t window_bytes_;
};
