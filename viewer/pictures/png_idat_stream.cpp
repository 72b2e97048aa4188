/*
 * Joins the data of successive IDAT chunks into pieces of at most 64 KiB, keeping a running CRC.
 * The chunk index, the bytes read and the CRC move on together, once the stored CRC has matched.
 * All pieces share one buffer, so each is overwritten by the next call.
 */
#include "viewer/pictures/png_idat_stream.h"

#include "viewer/pictures/png_crc.h"

#include <algorithm>
#include <utility>

namespace {

// Large enough that a read costs little next to inflating it, small enough to stay in cache.
constexpr std::size_t PIECE_BYTES = 64 * 1024;

const std::uint8_t* idat_type() { return reinterpret_cast<const std::uint8_t*>("IDAT"); }

}  // namespace

PngIdatStream::PngIdatStream(const RegularFile& file, std::vector<PngChunkPlace> idats)
    : file_(file), idats_(std::move(idats)), buffer_(PIECE_BYTES)
{
    // A chunk's CRC covers its type as well as its data, so it is seeded with the type's letters.
    if (!idats_.empty())
        crc_ = png_crc(0, idat_type(), 4);
}

PngIdatStream::Piece PngIdatStream::next()
{
    // Empty chunks are stepped over, their CRC still checked, because an empty piece would tell
    // the caller that the data is over.
    while (chunk_ < idats_.size() && idats_[chunk_].length == 0)
        if (!read_crc_and_advance())
            return {};
    if (chunk_ == idats_.size())
        return {};
    const PngChunkPlace& idat = idats_[chunk_];
    const std::size_t wanted = std::min<std::size_t>(buffer_.size(), idat.length - read_);
    if (file_.read_at(idat.data_offset() + read_, buffer_.data(), wanted) != std::int64_t(wanted)) {
        error_ = "damaged PNG: IDAT cannot be read";
        return {};
    }
    read_ += std::uint32_t(wanted);
    crc_ = png_crc(crc_, buffer_.data(), wanted);
    // A chunk's last piece is withheld if the CRC fails; earlier pieces have already gone out.
    if (read_ == idat.length && !read_crc_and_advance())
        return {};
    return {buffer_.data(), wanted};
}

bool PngIdatStream::read_crc_and_advance()
{
    std::uint8_t stored[4];
    const PngChunkPlace& idat = idats_[chunk_];
    if (file_.read_at(idat.data_offset() + idat.length, stored, sizeof stored) != std::int64_t(sizeof stored)) {
        error_ = "damaged PNG: IDAT cannot be read";
        return false;
    }
    if (png_uint32(stored) != crc_) {
        error_ = "damaged PNG: an IDAT chunk fails its CRC check";
        return false;
    }
    ++chunk_;
    read_ = 0;
    crc_ = png_crc(0, idat_type(), 4);
    return true;
}
