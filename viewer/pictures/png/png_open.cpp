/*
 * Turns a PNG file into a decoder ready to stream pixels, or into the reason why not. open_png()
 * walks the chunk structure, derives a format from the header, has take_chunks() add palette and
 * transparency to it and gather the IDAT runs, and last checks the cost. That check needs the
 * finished format, since transparency can add a channel. The first failure ends the work.
 */
#include "viewer/pictures/png/png.h"

#include "viewer/pictures/png/decode_budget.h"
#include "viewer/pictures/png/png_crc.h"
#include "viewer/pictures/png/png_file_window.h"

#include <string>
#include <utility>

namespace {

using Kind = PictureFailure::Kind;

// No chunk the decoder reads whole is longer: a full PLTE holds 768 bytes.
constexpr std::uint32_t MAX_SMALL_CHUNK = 1024;

struct SmallChunk {
    std::vector<std::uint8_t> data;
    bool intact = false;  // read whole, and its CRC matches
};

SmallChunk read_small_chunk(const RegularFile& file, const PngChunkPlace& place)
{
    SmallChunk chunk;
    // Type, data and CRC come in one read from just past the length field, which the CRC does not
    // cover. A PLTE of 768 bytes needs 776 here.
    std::vector<std::uint8_t> whole(4 + place.length + 4);
    if (file.read_at(place.offset + 4, whole.data(), whole.size()) != std::int64_t(whole.size()))
        return chunk;
    chunk.intact = png_crc(0, whole.data(), 4 + place.length) == png_uint32(whole.data() + 4 + place.length);
    chunk.data.assign(whole.begin() + 4, whole.end() - 4);
    return chunk;
}

// Through one buffer, as a picture may be split into millions of chunks.
ReadAt reader_of(PngFileWindow& window)
{
    return [&window](std::uint64_t offset, std::uint8_t* out, std::size_t length) { return window.read(offset, out, length); };
}

// What the chunks around the pixel data add to the header's format.
struct Chunks {
    std::vector<PngChunkPlace> idats;
    bool has_palette = false;
    bool has_transparency = false;
};

// A tRNS that fails its CRC is left out, as an ancillary chunk may be; a critical chunk must be
// intact. PLTE is checked whatever the colour type, and used by palette pictures only.
PictureFailure take_small_chunk(const RegularFile& file, const PngChunkPlace& place, PngPixelFormat& format, Chunks& chunks)
{
    // PNG marks a critical chunk by an upper-case first letter: PLTE is one, tRNS is not.
    const bool critical = place.type[0] >= 'A' && place.type[0] <= 'Z';
    // Tested before reading, so that a length taken from the file cannot ask for a huge buffer. An
    // ancillary chunk this long is passed over without a failure.
    if (place.length > MAX_SMALL_CHUNK)
        return critical ? PictureFailure{Kind::bad_chunk, chunk_at(place.type, place.offset) + " holds "
                                                              + std::to_string(place.length) + " bytes"}
                        : PictureFailure();
    const SmallChunk chunk = read_small_chunk(file, place);
    if (critical && !chunk.intact)
        return {Kind::bad_crc, chunk_at(place.type, place.offset)};
    // A PLTE or tRNS after the first IDAT has no effect on the format, though a damaged PLTE there
    // has already failed above.
    if (!chunk.intact || !chunks.idats.empty())
        return {};
    bool& seen = place.type == "PLTE" ? chunks.has_palette : chunks.has_transparency;
    if (place.type != "PLTE" && place.type != "tRNS")
        return {};
    if (seen)
        return {Kind::repeated_chunk, chunk_at(place.type, place.offset)};
    // Set only for an intact chunk, so a good tRNS after a damaged one does not count as repeated.
    seen = true;
    if (place.type == "PLTE")
        return add_palette(format, chunk.data.data(), chunk.data.size());
    // add_transparency() measures the alphas against the palette's size, which is known only after
    // PLTE.
    if (format.is_palette() && !chunks.has_palette)
        return {Kind::bad_transparency, "it comes before PLTE"};
    return add_transparency(format, chunk.data.data(), chunk.data.size());
}

PictureFailure take_chunks(const RegularFile& file, const std::vector<PngChunkPlace>& kept, PngPixelFormat& format,
                        Chunks& chunks)
{
    for (const PngChunkPlace& place : kept) {
        if (place.type == "IDAT") {
            chunks.idats.push_back(place);
            continue;
        }
        if (PictureFailure failure = take_small_chunk(file, place, format, chunks))
            return failure;
    }
    // A PLTE that came after the pixel data was not taken, so it counts as missing too.
    if (format.is_palette() && !chunks.has_palette)
        return {Kind::missing_palette, {}};
    if (chunks.idats.empty())
        return {Kind::missing_pixel_data, {}};
    return {};
}

PictureFailure over_budget(const PngHeader& header, const PngPixelFormat& format)
{
    // These are the channels handed over, not those in the file: a palette picture counts 3, or 4
    // with tRNS, though it stores one index per pixel.
    return over_decode_budget({header.width, header.height, format.channels, header.bit_depth == 16 ? 2 : 1,
                               header.interlace_method != 0});
}

}  // namespace

OpenedPng open_png(RegularFile file)
{
    // Serves the walk alone: it refers to `file`, which is moved into the decoder at the end, so
    // nothing may read through it after that.
    PngFileWindow window(file);
    const PngLayout layout = walk_png_chunks(reader_of(window), file.size());
    if (layout.failure)
        return {std::nullopt, layout.failure};
    PngPixelFormatResult format = pixel_format_of(layout.header);
    if (format.failure)
        return {std::nullopt, format.failure};
    Chunks chunks;
    if (PictureFailure failure = take_chunks(file, layout.kept, format.format, chunks))
        return {std::nullopt, failure};
    if (PictureFailure failure = over_budget(layout.header, format.format))
        return {std::nullopt, failure};
    return {PngDecoder(std::move(file), layout.header, format.format, std::move(chunks.idats)), {}};
}

OpenedPng open_png(const std::filesystem::path& path)
{
    PngFile opened = open_png_file(path);
    if (!opened.file)
        return {std::nullopt, opened.failure};
    return open_png(std::move(*opened.file));
}
