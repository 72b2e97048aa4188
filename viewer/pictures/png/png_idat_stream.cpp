/*
 * Joins the data of many IDAT chunks into pieces of up to 64 KiB. next() walks the runs, opening
 * each chunk, copying its data and closing it; the place within a chunk is kept between calls, so
 * a chunk may span pieces and a piece may span chunks.
 */
#include "viewer/pictures/png/png_idat_stream.h"

#include "viewer/pictures/png/png_crc.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Large enough that inflating it costs far more than handing it over, small enough to stay in cache.
constexpr std::size_t PIECE_BYTES = 64 * 1024;

}  // namespace

PngIdatStream::PngIdatStream(const RegularFile& file, std::vector<PngChunkPlace> runs)
    : window_(file), runs_(std::move(runs)), chunk_(runs_.empty() ? 0 : runs_.front().offset), piece_(PIECE_BYTES)
{
}

bool PngIdatStream::fail(PictureFailure::Kind kind)
{
    // chunk_ moves on only once a chunk has passed its checks, so here it still names the one at
    // fault.
    failure_ = {kind, chunk_at("IDAT", chunk_)};
    return false;
}

// The chunks of a run were all IDAT when the structure was walked.
bool PngIdatStream::start_chunk()
{
    std::uint8_t head[8];
    if (!window_.read(chunk_, head, sizeof head) || std::memcmp(head + 4, "IDAT", 4) != 0)
        return fail(PictureFailure::Kind::unreadable);
    length_ = png_uint32(head);
    read_ = 0;
    crc_ = png_crc(0, head + 4, 4);
    in_chunk_ = true;
    return true;
}

bool PngIdatStream::finish_chunk()
{
    std::uint8_t stored[4];
    if (!window_.read(chunk_ + 8 + length_, stored, sizeof stored))
        return fail(PictureFailure::Kind::unreadable);
    if (png_uint32(stored) != crc_)
        return fail(PictureFailure::Kind::bad_crc);
    // Length, type and CRC take 12 bytes: a chunk at 100 with 50 bytes of data is followed by one
    // at 162.
    chunk_ += 12 + std::uint64_t(length_);
    in_chunk_ = false;
    return true;
}

PngIdatStream::Piece PngIdatStream::next()
{
    std::size_t filled = 0;
    while (filled < piece_.size() && run_ < runs_.size()) {
        if (!in_chunk_ && chunk_ >= runs_[run_].end) {
            if (++run_ < runs_.size())
                chunk_ = runs_[run_].offset;
            continue;
        }
        if (!in_chunk_ && !start_chunk())
            return {};
        // 0 for an empty chunk, which then goes straight to finish_chunk() and has its CRC checked
        // too.
        const std::size_t step = std::min<std::size_t>(piece_.size() - filled, length_ - read_);
        if (!window_.read(chunk_ + 8 + read_, piece_.data() + filled, step)) {
            fail(PictureFailure::Kind::unreadable);
            return {};
        }
        crc_ = png_crc(crc_, piece_.data() + filled, step);
        read_ += std::uint32_t(step);
        filled += step;
        if (read_ == length_ && !finish_chunk())
            return {};
    }
    return {piece_.data(), filled};
}
