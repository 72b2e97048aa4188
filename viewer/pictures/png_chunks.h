#pragma once

// The chunk structure of a PNG file, checked against the file's size before anything is decoded.
// Free of vips and Qt, so that it can be tested and fuzzed on bytes alone.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A stretch of the file, in bytes.
struct ByteSpan {
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
};

// The fields of IHDR that decide what decoding costs.
struct PngHeader {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int bit_depth = 0;
    int colour_type = 0;
    bool interlaced = false;
};

struct PngLayout {
    // The signature, then every chunk the pixels need, whole (length, type, data and CRC), in file
    // order; neighbouring stretches are merged.
    std::vector<ByteSpan> kept;
    PngHeader header;
    std::string error;  // the failure's own description; empty when the structure is sound
};

// Fills `out` with `length` bytes from `offset`; false when they cannot be read.
using ReadAt = std::function<bool(std::uint64_t offset, std::uint8_t* out, std::size_t length)>;

// Walks the chunks up to IEND (or the end of the file) reading only their headers and IHDR.
// Metadata chunks, compressed text above all, are left out of `kept` and never read.
PngLayout walk_png_chunks(const ReadAt& read_at, std::uint64_t file_size);
