#pragma once

#include "viewer/pictures/png/png_idat_stream.h"

#include <cstddef>
#include <cstdint>
#include <memory>

struct inflate_state;

// The zlib stream of a PNG's IDAT chunks inflated by ISA-L, its Adler-32 checked at the end.
class PngInflate {
public:
    explicit PngInflate(PngIdatStream& idats);
    ~PngInflate();
    PngInflate(const PngInflate&) = delete;
    PngInflate& operator=(const PngInflate&) = delete;

    // Fills all of `out`; none, or why it could not.
    PictureFailure fill(std::uint8_t* out, std::size_t length);
    // Once the last row has been inflated, the stream must end there with its checksum. None, or why not.
    PictureFailure finish();

private:
    bool next_input();
    PictureFailure read_zlib_header();
    PictureFailure run();
    PictureFailure fault(int status) const;

    PngIdatStream& idats_;
    std::unique_ptr<inflate_state> state_;
    bool input_over_ = false;  // every IDAT chunk has been read
    bool header_read_ = false;
};
