#pragma once

#include "app/platform/regular_file.h"
#include "viewer/pictures/png_chunks.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The data of a picture's IDAT chunks as one stream, read from the file a modest piece at a time.
// Each chunk's CRC is checked once its last byte has been read.
class PngIdatStream {
public:
    PngIdatStream(const RegularFile& file, std::vector<PngChunkPlace> idats);

    // The next piece of data, empty once every chunk has been read or after a failure.
    struct Piece {
        std::uint8_t* data = nullptr;
        std::size_t length = 0;
    };
    Piece next();
    // Why the last call to next() gave nothing, or empty when the data simply ended.
    const std::string& error() const { return error_; }

private:
    bool read_crc_and_advance();

    const RegularFile& file_;
    std::vector<PngChunkPlace> idats_;
    std::size_t chunk_ = 0;
    std::uint32_t read_ = 0;  // of the current chunk's data
    std::uint32_t crc_ = 0;   // of the current chunk's type and the data read so far
    std::vector<std::uint8_t> buffer_;
    std::string error_;
};
