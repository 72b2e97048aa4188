#include "viewer/pictures/png/png_inflate.h"

#include "viewer/pictures/arch/vector_state.h"

#include <isa-l/igzip_lib.h>

#include <algorithm>
#include <array>

namespace {

using Kind = PictureFailure::Kind;

PictureFailure ends_early() { return {Kind::truncated, "in the pixel data"}; }

// Bytes a stream may still yield after the last row: some encoders leave a little, and a larger
// tail would only cost time inflating what is never shown.
constexpr std::size_t MAX_TRAILING_BYTES = 1 << 20;

}  // namespace

PngInflate::PngInflate(PngIdatStream& idats) : idats_(idats), state_(std::make_unique<inflate_state>())
{
    isal_inflate_init(state_.get());
    // The zlib header is read here, so that a bad one gets its own description.
    state_->crc_flag = ISAL_ZLIB_NO_HDR_VER;
}

PngInflate::~PngInflate() = default;

PictureFailure PngInflate::fault(int status) const
{
    switch (status) {
    case ISAL_INCORRECT_CHECKSUM: return {Kind::bad_checksum, {}};
    case ISAL_NEED_DICT: return {Kind::bad_zlib_header, "it asks for a preset dictionary"};
    default: return {Kind::bad_deflate, "after " + std::to_string(state_->total_out) + " inflated bytes"};
    }
}

bool PngInflate::next_input()
{
    const PngIdatStream::Piece piece = idats_.next();
    input_over_ = piece.length == 0;
    state_->next_in = piece.data;
    state_->avail_in = std::uint32_t(piece.length);
    return !idats_.failure();
}

// Deflate with a window of at most 32 KiB, no preset dictionary, and the header's own check.
PictureFailure PngInflate::read_zlib_header()
{
    std::array<std::uint8_t, 2> header{};
    for (std::uint8_t& byte : header) {
        if (state_->avail_in == 0 && !next_input())
            return idats_.failure();
        if (input_over_)
            return ends_early();
        byte = *state_->next_in++;
        --state_->avail_in;
    }
    const bool deflate = (header[0] & 0x0f) == 8 && header[0] >> 4 <= 7;
    if (!deflate || (header[0] << 8 | header[1]) % 31 != 0 || (header[1] & 0x20) != 0)
        return {Kind::bad_zlib_header, "its first bytes are " + std::to_string(header[0]) + " " + std::to_string(header[1])};
    header_read_ = true;
    return {};
}

// Inflates into the output set on the state until it is full or the stream ends. Once the chunks
// are over, ISA-L is still run on the bits it holds, which may finish the stream.
PictureFailure PngInflate::run()
{
    if (!header_read_)
        if (PictureFailure failure = read_zlib_header())
            return failure;
    while (state_->avail_out > 0 && state_->block_state != ISAL_BLOCK_FINISH) {
        if (state_->avail_in == 0 && !input_over_ && !next_input())
            return idats_.failure();
        const std::uint32_t in_before = state_->avail_in, out_before = state_->avail_out;
        const auto block_before = state_->block_state;
        const int status = isal_inflate(state_.get());
        clear_upper_vector_state();
        if (status < 0 || status == ISAL_NEED_DICT)
            return fault(status);
        const bool stuck = state_->avail_in == in_before && state_->avail_out == out_before
                           && state_->block_state == block_before;
        if (stuck)
            return input_over_ ? ends_early() : fault(ISAL_INVALID_BLOCK);
    }
    return {};
}

PictureFailure PngInflate::fill(std::uint8_t* out, std::size_t length)
{
    constexpr std::size_t MAX_STEP = 1u << 30;
    for (std::size_t done = 0; done < length;) {
        const std::size_t step = std::min(length - done, MAX_STEP);
        state_->next_out = out + done;
        state_->avail_out = std::uint32_t(step);
        if (PictureFailure failure = run())
            return failure;
        if (state_->avail_out > 0)
            return ends_early();
        done += step;
    }
    return {};
}

PictureFailure PngInflate::finish()
{
    std::array<std::uint8_t, 4096> scratch{};
    for (std::size_t trailing = 0; state_->block_state != ISAL_BLOCK_FINISH; trailing += scratch.size()) {
        if (trailing > MAX_TRAILING_BYTES)
            return {Kind::trailing_data, "more than " + std::to_string(MAX_TRAILING_BYTES) + " bytes after the last row"};
        state_->next_out = scratch.data();
        state_->avail_out = std::uint32_t(scratch.size());
        if (PictureFailure failure = run())
            return failure;
    }
    return {};
}
