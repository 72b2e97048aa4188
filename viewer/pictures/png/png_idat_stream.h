#pragma once

#include "viewer/pictures/png/png_chunks.h"
#include "viewer/pictures/png/png_file_window.h"
#include "viewer/pictures/png/picture_failure.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The data of a picture's IDAT chunks as one stream, read from the file a modest piece at a time,
// however many chunks it is split into. Each chunk's CRC is checked once its last byte has been
// read, before the piece that holds that byte is handed out.
class PngIdatStream {
public:
    // Each place is a run of IDAT chunks (see PngChunkPlace).
    PngIdatStream(const RegularFile& file, std::vector<PngChunkPlace> runs);

    // The next piece of data, empty once every chunk has been read or after a failure.
    struct Piece {
        std::uint8_t* data = nullptr;
        std::size_t length = 0;
    };
    Piece next();
    // Why the last call to next() gave nothing, or none when the data simply ended.
    const PictureFailure& failure() const { return failure_; }

private:
    bool start_chunk();
    bool finish_chunk();
    bool fail(PictureFailure::Kind kind);

    PngFileWindow window_;
    std::vector<PngChunkPlace> runs_;
    std::size_t run_ = 0;
    std::uint64_t chunk_ = 0;  // where the current chunk's length field is
    bool in_chunk_ = false;
    std::uint32_t length_ = 0;  // of the current chunk's data
    std::uint32_t read_ = 0;    // of the current chunk's data
    std::uint32_t crc_ = 0;     // of the current chunk's type and the data read so far
    std::vector<std::uint8_t> piece_;
    PictureFailure failure_;
};
