#pragma once

#include "viewer/pictures/decoded_page_memo.h"
#include "viewer/pictures/png/png.h"

#include <QSize>

#include <cstddef>
#include <cstdint>
#include <optional>

// The rows of a decode that the memo is to keep. Rows unfiltered in place in the memory their
// stream was inflated into whole stay there, and the kept picture takes that memory over: one
// buffer then serves the inflate and the memo, where a copy would hold two of tens of megabytes.
// Other rows are copied into a picture of their own, made in that memory when the decode did not
// inflate into it. The picture worker's alone.
class KeptRows {
public:
    KeptRows(const PngDecoder& png, WholeStreamMemory& memory);

    void add(int y, const std::uint8_t* samples);
    // Once every row is in.
    DecodedPicture take();

private:
    // Where row `y` lies in the memory when it was unfiltered there; null when it cannot.
    const std::uint8_t* in_place(int y) const;

    const PngDecoder& png_;
    WholeStreamMemory& memory_;
    QSize size_;
    int channels_;
    std::size_t row_bytes_;
    std::optional<DecodedPicture> copy_;
};
