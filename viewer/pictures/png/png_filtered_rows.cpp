/*
 * Undoes the row filters of one window of rows after another, keeping the last finished row so
 * that filters in the next window can look at the row above.
 */
#include "viewer/pictures/png/png_filtered_rows.h"

#include "viewer/pictures/arch/png_unfilter.h"

#include <cstring>
#include <string>

PngFilteredRows::PngFilteredRows(const PngPixelFormat& format, std::uint32_t width)
    : filter_bytes_(format.filter_bytes), to_samples_(format), width_(width), row_bytes_(format.row_bytes(width)),
      prior_(row_bytes_, 0), samples_(format.rows_are_samples() ? 0 : std::size_t(width) * std::size_t(format.channels))
{
}

PictureFailure PngFilteredRows::undo(std::uint8_t* window, std::size_t rows)
{
    window_ = window;
    const std::size_t undone = unfilter_lines(window, prior_.data(), rows, row_bytes_, filter_bytes_);
    if (undone < rows)
        return {PictureFailure::Kind::bad_filter, std::to_string(window[undone * line()])};
    // The caller may refill the window before the next call, so its last row is copied out,
    // without its filter byte. `rows` must be at least 1.
    std::memcpy(prior_.data(), window + (rows - 1) * line() + 1, row_bytes_);
    return {};
}

void PngFilteredRows::undo_alone(std::uint8_t* lines, std::size_t count) const
{
    const std::vector<std::uint8_t> none(row_bytes_, 0);
    unfilter_lines(lines, none.data(), count, row_bytes_, filter_bytes_);
}
