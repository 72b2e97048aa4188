#include "viewer/pictures/png_decoder.h"

#include "app/platform/large_buffer.h"
#include "viewer/pictures/png_adam7.h"
#include "viewer/pictures/png_inflate.h"
#include "viewer/pictures/png_rows.h"
#include "viewer/pictures/png_unfilter.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <utility>

namespace {

// Rows are inflated this many bytes at a time, then unfiltered and handed over one by one while
// they are still in cache.
constexpr std::size_t WINDOW_BYTES = 256 * 1024;

PictureFailure unknown_filter(std::uint8_t type)
{
    return damaged_png("a row has unknown filter type " + std::to_string(type));
}

// Rows of one pass (or of the whole picture), inflated and unfiltered one after another.
class FilteredRows {
public:
    FilteredRows(const PngPixelFormat& format, std::uint32_t width, std::size_t window_rows)
        : format_(format), width_(width), row_bytes_(format.row_bytes(width)), window_(window_rows * line()),
          prior_(row_bytes_, 0), samples_(format.rows_are_samples() ? 0 : std::size_t(width) * std::size_t(format.bands))
    {
    }

    // Inflates the next `rows` rows into the window and unfilters them; none, or why not.
    PictureFailure next(PngInflate& inflate, std::size_t rows)
    {
        if (PictureFailure failure = inflate.fill(window_.data(), rows * line()))
            return failure;
        const std::size_t undone = unfilter_lines(window_.data(), prior_.data(), rows, row_bytes_, format_.filter_bytes);
        if (undone < rows)
            return unknown_filter(window_[undone * line()]);
        std::memcpy(prior_.data(), window_.data() + (rows - 1) * line() + 1, row_bytes_);
        return {};
    }

    // The i-th row of the window in 8-bit samples, valid until the next call.
    const std::uint8_t* samples(std::size_t i)
    {
        return samples_of_row(format_, window_.data() + i * line() + 1, width_, samples_.data());
    }

private:
    std::size_t line() const { return row_bytes_ + 1; }

    const PngPixelFormat& format_;
    std::uint32_t width_;
    std::size_t row_bytes_;
    std::vector<std::uint8_t> window_;
    std::vector<std::uint8_t> prior_;
    std::vector<std::uint8_t> samples_;
};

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
        PngIdatStream idats(file_, std::move(idats_));
        PngInflate inflate(idats);
        PictureFailure failure
            = header_.interlace_method == 0 ? stream_rows(inflate, take_row) : interlaced_rows(inflate, take_row);
        return failure ? failure : inflate.finish();
    } catch (const std::bad_alloc&) {
        return out_of_memory();
    }
}

PictureFailure PngDecoder::stream_rows(PngInflate& inflate, const std::function<void(const std::uint8_t*)>& take_row)
{
    const std::size_t line = format_.row_bytes(width()) + 1;
    const std::size_t window_rows = std::clamp<std::size_t>(WINDOW_BYTES / line, 1, height());
    FilteredRows rows(format_, width(), window_rows);
    for (std::uint32_t top = 0; top < height(); top += std::uint32_t(window_rows)) {
        const std::size_t count = std::min<std::size_t>(window_rows, height() - top);
        if (PictureFailure failure = rows.next(inflate, count))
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
        FilteredRows rows(format_, pass_width, 1);
        for (std::uint32_t y = 0; y < pass_height; ++y) {
            if (PictureFailure failure = rows.next(inflate, 1))
                return failure;
            std::uint8_t* to = picture.get() + (pass.y0 + y * pass.dy) * picture_row + pass.x0 * pixel_bytes;
            scatter(rows.samples(0), pass_width, pixel_bytes, pass.dx, to);
        }
    }
    for (std::uint32_t y = 0; y < height(); ++y)
        take_row(picture.get() + y * picture_row);
    return {};
}
