/*
 * Splits a PNG decode into two stages. The constructor walks the chunks once, joins the IDAT
 * payloads into one zlib stream and sizes the row buffer from the header. Each run() then inflates
 * that stream in a single call and unfilters the result window by window. The buffers and the
 * decompressor outlive a run, so repeated runs reuse them.
 */
#include "bench/whole_stream_decode.h"

#include "viewer/pictures/png/png_chunks.h"
#include "viewer/pictures/png/png_filtered_rows.h"

#include <libdeflate.h>

#include <algorithm>
#include <stdexcept>

struct WholeStreamDecode::Parts {
    PngHeader header;
    PngPixelFormat format;
    std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> inflater{
        libdeflate_alloc_decompressor(), libdeflate_free_decompressor};
};

WholeStreamDecode::WholeStreamDecode(const QByteArray& png) : parts_(std::make_unique<Parts>())
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(png.constData());
    PngHeader& header = parts_->header;
    // Offset 16 follows the 8-byte signature and the first chunk's 4-byte length and 4-byte type.
    header.width = png_uint32(bytes + 16);
    header.height = png_uint32(bytes + 20);
    header.bit_depth = bytes[24];
    header.colour_type = bytes[25];
    header.interlace_method = bytes[28];
    if (header.interlace_method != 0)
        throw std::runtime_error("an interlaced page");
    parts_->format = pixel_format_of(header).format;
    for (std::size_t at = 8; at + 12 <= std::size_t(png.size());) {
        const std::uint32_t length = png_uint32(bytes + at);
        const std::uint8_t* data = bytes + at + 8;
        if (std::equal(bytes + at + 4, bytes + at + 8, "IDAT"))
            zlib_.insert(zlib_.end(), data, data + length);
        else if (std::equal(bytes + at + 4, bytes + at + 8, "PLTE"))
            add_palette(parts_->format, data, length);
        else if (std::equal(bytes + at + 4, bytes + at + 8, "tRNS"))
            add_transparency(parts_->format, data, length);
        // The 12 bytes are the length, type and CRC around the data.
        at += 12 + std::size_t(length);
    }
    // One extra byte per row holds its filter type.
    rows_.resize(std::size_t(header.height) * (parts_->format.row_bytes(header.width) + 1));
}

// Defaulted here, where Parts is complete, as unique_ptr needs to delete it.
WholeStreamDecode::~WholeStreamDecode() = default;

bool WholeStreamDecode::run(std::uint64_t& sum)
{
    // With no place given for the actual size, libdeflate also fails when the output falls short
    // of filling rows_.
    if (libdeflate_zlib_decompress(parts_->inflater.get(), zlib_.data(), zlib_.size(), rows_.data(), rows_.size(), nullptr)
        != LIBDEFLATE_SUCCESS)
        return false;
    // Unfiltered and brought to samples a window of rows at a time, as the streaming decode does,
    // while they are in cache.
    PngFilteredRows rows(parts_->format, parts_->header.width);
    const std::uint32_t height = parts_->header.height;
    // A 4000-pixel RGB row at 8 bits takes 12001 bytes, giving windows of 10 rows.
    const auto window = std::uint32_t(std::max<std::size_t>(1, 128 * 1024 / rows.line()));
    for (std::uint32_t top = 0; top < height; top += window) {
        const std::uint32_t count = std::min(window, height - top);
        // A filter may refer to the row above, so windows run from the top down.
        if (rows.undo(rows_.data() + std::size_t(top) * rows.line(), count))
            return false;
        for (std::uint32_t i = 0; i < count; ++i)
            sum += rows.samples(i)[0];
    }
    return true;
}
