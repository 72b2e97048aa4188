#pragma once

#include "app/platform/regular_file.h"
#include "viewer/pictures/png/picture_failure.h"
#include "viewer/pictures/png/png_pixel_format.h"
#include "viewer/pictures/png/png_whole_inflate.h"

#include <cstdint>
#include <functional>
#include <vector>

class StreamedRows;

// A PNG picture opened from its header chunks, its pixels decoded on demand: inflated with ISA-L as
// they stream, or at once with libdeflate where the rule says (png_whole_inflate.h), unfiltered and
// brought to 8-bit samples with 1 to 4 channels (see png_pixel_format.h), straight alpha.
class PngDecoder {
public:
    PngDecoder(RegularFile file, const PngHeader& header, PngPixelFormat format, std::vector<PngChunkPlace> idats);

    std::uint32_t width() const { return header_.width; }
    std::uint32_t height() const { return header_.height; }
    int channels() const { return format_.channels; }
    // Bytes of all the picture's rows once brought to 8 bits.
    std::uint64_t decoded_bytes() const;

    // Hands over each row, top to bottom, in 8-bit samples; the row is valid during the call only.
    // Rows stream a few at a time; of an interlaced picture, the even rows are held until the last
    // pass brings the odd ones. None, or why the
    // pixels could not be decoded; once, as the file is read once. Lack of memory, also in
    // `take_row`, is told as out_of_memory; anything else `take_row` throws goes through. Whichever
    // way `whole` has the stream inflated, the same rows go out before the same failure. A stream
    // is inflated whole only into `memory`: without it, every stream streams.
    PictureFailure for_each_row(const std::function<void(const std::uint8_t* samples)>& take_row,
                                const WholeInflateRule& whole = {}, WholeStreamMemory* memory = nullptr);

    // Whether for_each_row had the stream inflated whole; lets tests see the rule work.
    bool went_whole() const { return went_whole_; }

private:
    // The rows of a picture not interlaced from `source`: a StreamedRows (png_filtered_rows.h) or a
    // WholeRows (png_whole_rows.h).
    template <typename Source>
    PictureFailure plain_rows(Source& source, const std::function<void(const std::uint8_t*)>& take_row);
    PictureFailure interlaced_rows(StreamedRows& source, const std::function<void(const std::uint8_t*)>& take_row);

    RegularFile file_;
    PngHeader header_;
    PngPixelFormat format_;
    std::vector<PngChunkPlace> idats_;
    bool went_whole_ = false;
};
