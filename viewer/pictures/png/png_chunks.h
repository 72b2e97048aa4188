#pragma once

// The chunk structure of a PNG file, checked against the file's size before anything is decoded.
// Free of Qt, so that it can be tested and fuzzed on bytes alone.

#include "viewer/pictures/png/picture_failure.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A PNG's four-byte numbers are big-endian.
inline std::uint32_t png_uint32(const std::uint8_t* bytes)
{
    return std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 | std::uint32_t(bytes[2]) << 8 | bytes[3];
}

// One chunk the pixels need, where the file holds it; or, for IDAT, a run of chunks one after
// another, which is how a picture split into any number of them takes one place.
struct PngChunkPlace {
    std::string type;
    std::uint64_t offset = 0;  // of its length field
    std::uint32_t length = 0;  // of its data, for a run the first chunk's
    std::uint64_t end = 0;     // just past the chunk, or the run's last chunk
    std::uint64_t data_offset() const { return offset + 8; }
};

// The fields of IHDR that decide what decoding costs.
struct PngHeader {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int bit_depth = 0;
    int colour_type = 0;
    int compression_method = 0;
    int filter_method = 0;
    int interlace_method = 0;
};

struct PngLayout {
    // Every chunk the pixels need, IHDR first, in file order, IDAT chunks that follow each other as one.
    std::vector<PngChunkPlace> kept;
    PngHeader header;
    PictureFailure failure;  // none when the structure is sound
};

// Fills `out` with `length` bytes from `offset`; false when they cannot be read.
using ReadAt = std::function<bool(std::uint64_t offset, std::uint8_t* out, std::size_t length)>;

// Walks the chunks up to IEND (or the end of the file) reading only their headers and IHDR.
// Metadata chunks, compressed text above all, are left out of `kept` and never read.
PngLayout walk_png_chunks(const ReadAt& read_at, std::uint64_t file_size);
