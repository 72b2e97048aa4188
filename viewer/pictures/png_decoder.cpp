#include "viewer/pictures/png_decoder.h"

#include "app/platform/large_buffer.h"
#include "viewer/pictures/png_adam7.h"
#include "viewer/pictures/png_inflate.h"
#include "viewer/pictures/png_inflate_ahead.h"
#include "viewer/pictures/png_rows.h"
#include "viewer/pictures/png_unfilter.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <utility>

namespace {

// Rows are inflated a window at a time, on a thread of their own (see PngInflateAhead), then
// unfiltered and handed over one by one while they are still in cache. A ring of three windows of
// 128 KiB fits a core's second-level cache of 512 KiB beside the inflate's own state; at twice the
// size a decode of painted pages took 1.0–1.8 times as long as the inflate alone, against 1.1–1.4.
// A stream of flat colour, a thirty-second of its rows' size or less, inflates so fast that handing
// a window over costs a good part of filling it: there windows twice as large took up to a third less.
std::size_t window_bytes(std::uint64_t stream_bytes, std::uint64_t rows_bytes)
{
    return stream_bytes * 32 <= rows_bytes ? 256 * 1024 : 128 * 1024;
}

PictureFailure unknown_filter(std::uint8_t type)
{
    return damaged_png("a row has unknown filter type " + std::to_string(type));
}

// Rows of one pass (or of the whole picture), unfiltered one window after another.
class FilteredRows {
public:
    FilteredRows(const PngPixelFormat& format, std::uint32_t width)
        : format_(format), to_samples_(format), width_(width), row_bytes_(format.row_bytes(width)), prior_(row_bytes_, 0),
          samples_(format.rows_are_samples() ? 0 : std::size_t(width) * std::size_t(format.bands))
    {
    }

    std::size_t line() const { return row_bytes_ + 1; }

    // Unfilters the `rows` inflated rows of `window` in place, where they stay for samples() until
    // the next call; none, or why not.
    PictureFailure undo(std::uint8_t* window, std::size_t rows)
    {
        window_ = window;
        const std::size_t undone = unfilter_lines(window, prior_.data(), rows, row_bytes_, format_.filter_bytes);
        if (undone < rows)
            return unknown_filter(window[undone * line()]);
        std::memcpy(prior_.data(), window + (rows - 1) * line() + 1, row_bytes_);
        return {};
    }

    // The i-th row of the window in 8-bit samples, valid until the next call.
    const std::uint8_t* samples(std::size_t i)
    {
        return to_samples_.of(window_ + i * line() + 1, width_, samples_.data());
    }

private:
    const PngPixelFormat& format_;
    PngRowSamples to_samples_;
    std::uint32_t width_;
    std::size_t row_bytes_;
    std::uint8_t* window_ = nullptr;
    std::vector<std::uint8_t> prior_;
    std::vector<std::uint8_t> samples_;
};

// Spreads `count` adjacent pixels `step` pixels apart, leaving the gaps untouched. With step 8 and
// 3 bands, pixel 1 is copied from byte 3 to byte 24.
void scatter(const std::uint8_t* samples, std::uint32_t count, std::size_t bands, std::size_t step, std::uint8_t* to)
{
    for (std::uint32_t x = 0; x < count; ++x)
        std::memcpy(to + x * step * bands, samples + x * bands, bands);
}

}  // namespace

PngDecoder::PngDecoder(RegularFile file, const PngHeader& header, PngPixelFormat format, std::vector<PngChunkPlace> idats)
    : file_(std::move(file)), header_(header), format_(std::move(format)), idats_(std::move(idats))
{
}

std::uint64_t PngDecoder::decoded_bytes() const
{
    return std::uint64_t(width()) * std::uint64_t(height()) * std::uint64_t(bands());
}

PictureFailure PngDecoder::for_each_row(const std::function<void(const std::uint8_t*)>& take_row)
{
    try {
        std::uint64_t stream_bytes = 0;
        for (const PngChunkPlace& run : idats_)
            stream_bytes += run.end - run.offset;
        PngIdatStream idats(file_, std::move(idats_));
        PngInflate inflate(idats);
        PictureFailure failure = header_.interlace_method == 0 ? stream_rows(inflate, stream_bytes, take_row)
                                                               : interlaced_rows(inflate, take_row);
        return failure ? failure : inflate.finish();
    } catch (const std::bad_alloc&) {
        return out_of_memory();
    }
}

PictureFailure PngDecoder::stream_rows(PngInflate& inflate, std::uint64_t stream_bytes,
                                      const std::function<void(const std::uint8_t*)>& take_row)
{
    FilteredRows rows(format_, width());
    const std::uint64_t rows_bytes = std::uint64_t(height()) * rows.line();
    const std::size_t window_rows
        = std::clamp<std::size_t>(window_bytes(stream_bytes, rows_bytes) / rows.line(), 1, height());
    PngInflateAhead ahead(inflate, window_rows * rows.line(), rows_bytes);
    for (std::uint32_t top = 0; top < height(); top += std::uint32_t(window_rows)) {
        const std::size_t count = std::min<std::size_t>(window_rows, height() - top);
        const PngInflateAhead::Window window = ahead.next();
        if (!window.bytes)
            return window.failure;
        if (PictureFailure failure = rows.undo(window.bytes, count))
            return failure;
        for (std::size_t i = 0; i < count; ++i)
            take_row(rows.samples(i));
    }
    return {};
}

PictureFailure PngDecoder::interlaced_rows(PngInflate& inflate, const std::function<void(const std::uint8_t*)>& take_row)
{
    const auto pixel_bytes = std::size_t(bands());
    const std::size_t picture_row = std::size_t(width()) * pixel_bytes;
    // The passes between them fill every pixel.
    const LargeBuffer picture = large_buffer(picture_row * height());
    for (const Adam7Pass& pass : ADAM7_PASSES) {
        const std::uint32_t pass_width = pass.width(width()), pass_height = pass.height(height());
        if (pass_width == 0 || pass_height == 0)
            continue;
        FilteredRows rows(format_, pass_width);
        std::vector<std::uint8_t> line(rows.line());
        for (std::uint32_t y = 0; y < pass_height; ++y) {
            if (PictureFailure failure = inflate.fill(line.data(), line.size()))
                return failure;
            if (PictureFailure failure = rows.undo(line.data(), 1))
                return failure;
            std::uint8_t* to = picture.get() + (pass.y0 + y * pass.dy) * picture_row + pass.x0 * pixel_bytes;
            scatter(rows.samples(0), pass_width, pixel_bytes, pass.dx, to);
        }
    }
    for (std::uint32_t y = 0; y < height(); ++y)
        take_row(picture.get() + y * picture_row);
    return {};
}
