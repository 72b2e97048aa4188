#include "viewer/pictures/png/png_decoder.h"

#include "app/platform/large_buffer.h"
#include "viewer/pictures/png/png_adam7.h"
#include "viewer/pictures/png/png_filtered_rows.h"
#include "viewer/pictures/png/png_inflate.h"
#include "viewer/pictures/png/png_whole_rows.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <utility>

namespace {

// Rows are inflated a window at a time, on a thread of their own (see PngInflateAhead), then
// unfiltered and handed over one by one while they are still in cache. A ring of three windows of
// 128 KiB fits a core's second-level cache of 512 KiB beside the inflate's own state. A stream of
// flat colour, a thirty-second of its rows' size or less, inflates so fast that handing a window
// over costs a good part of filling it: there windows twice as large are faster. The figures are in
// bench/README.md.
std::size_t window_bytes(std::uint64_t stream_bytes, std::uint64_t rows_bytes)
{
    return stream_bytes * 32 <= rows_bytes ? 256 * 1024 : 128 * 1024;
}

// A pass's samples put in place along a picture row, every `step`-th pixel.
template <std::size_t Channels>
void scatter_pixels(const std::uint8_t* samples, std::uint32_t count, std::size_t step, std::uint8_t* to)
{
    for (std::uint32_t x = 0; x < count; ++x)
        std::memcpy(to + x * step * Channels, samples + x * Channels, Channels);
}

void scatter(const std::uint8_t* samples, std::uint32_t count, int channels, std::size_t step, std::uint8_t* to)
{
    switch (channels) {
    case 1: return scatter_pixels<1>(samples, count, step, to);
    case 2: return scatter_pixels<2>(samples, count, step, to);
    case 3: return scatter_pixels<3>(samples, count, step, to);
    default: return scatter_pixels<4>(samples, count, step, to);
    }
}

}  // namespace

PngDecoder::PngDecoder(RegularFile file, const PngHeader& header, PngPixelFormat format, std::vector<PngChunkPlace> idats)
    : file_(std::move(file)), header_(header), format_(std::move(format)), idats_(std::move(idats))
{
}

std::uint64_t PngDecoder::decoded_bytes() const
{
    return std::uint64_t(width()) * std::uint64_t(height()) * std::uint64_t(channels());
}

// The first six passes fill the even rows only, which are held until the last pass, of the odd rows
// whole, brings each odd row to go out right after the even row above it.
PictureFailure PngDecoder::interlaced_rows(StreamedRows& source, const std::function<void(const std::uint8_t*)>& take_row)
{
    const std::size_t picture_row = std::size_t(width()) * std::size_t(channels());
    const std::uint32_t even_rows = (height() + 1) / 2;
    const LargeBuffer even = large_buffer(picture_row * even_rows);
    for (std::size_t p = 0; p + 1 < ADAM7_PASSES.size(); ++p) {
        const Adam7Pass& pass = ADAM7_PASSES[p];
        const std::uint32_t pass_width = pass.width(width()), pass_height = pass.height(height());
        if (pass_width == 0 || pass_height == 0)
            continue;
        PngFilteredRows rows(format_, pass_width);
        const auto put = [&](std::uint32_t y, const std::uint8_t* samples) {
            std::uint8_t* to =
                even.get() + (pass.y0 + y * pass.dy) / 2 * picture_row + pass.x0 * std::size_t(channels());
            scatter(samples, pass_width, channels(), pass.dx, to);
        };
        if (PictureFailure failure = source.next(rows, pass_height, put))
            return failure;
    }
    std::uint32_t handed = 0;
    PngFilteredRows odd(format_, width());
    const PictureFailure failure = source.next(odd, height() / 2, [&](std::uint32_t y, const std::uint8_t* samples) {
        take_row(even.get() + std::size_t(y) * picture_row);
        take_row(samples);
        handed = y + 1;
    });
    if (failure)
        return failure;
    for (; handed < even_rows; ++handed)
        take_row(even.get() + std::size_t(handed) * picture_row);
    return {};
}

template <typename Source>
PictureFailure PngDecoder::plain_rows(Source& source, const std::function<void(const std::uint8_t*)>& take_row)
{
    PngFilteredRows rows(format_, width());
    return source.next(rows, height(), [&](std::uint32_t, const std::uint8_t* samples) { take_row(samples); });
}

// Any fault of the whole stream, or lack of memory for it, sends the decode down the streaming way
// from the start, before a row has gone out: that way tells the faults apart. An interlaced picture
// streams, as it holds its even rows already: its stream whole would more than double that.
PictureFailure PngDecoder::for_each_row(const std::function<void(const std::uint8_t*)>& take_row,
                                        const WholeInflateRule& whole, WholeStreamMemory* memory)
{
    try {
        std::uint64_t stream_bytes = 0;
        for (const PngChunkPlace& run : idats_)
            stream_bytes += run.end - run.offset;
        const std::uint64_t rows_bytes = std::uint64_t(height()) * (format_.row_bytes(width()) + 1);
        const std::size_t window = window_bytes(stream_bytes, rows_bytes);
        const bool plain = header_.interlace_method == 0;
        if (plain && memory && whole.applies(stream_bytes, rows_bytes)) {
            PngIdatStream idats(file_, idats_);
            if (std::uint8_t* stream = inflated_whole(idats, std::size_t(stream_bytes), std::size_t(rows_bytes), *memory)) {
                went_whole_ = true;
                WholeRows source(stream, window, whole.threads);
                return plain_rows(source, take_row);
            }
        }
        PngIdatStream idats(file_, std::move(idats_));
        PngInflate inflate(idats);
        StreamedRows source(inflate, window);
        PictureFailure failure = plain ? plain_rows(source, take_row) : interlaced_rows(source, take_row);
        return failure ? failure : inflate.finish();
    } catch (const std::bad_alloc&) {
        return out_of_memory();
    }
}
