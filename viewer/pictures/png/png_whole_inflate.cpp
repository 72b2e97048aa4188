/*
 * Gathers a compressed stream into one buffer, then inflates it with a single libdeflate call into
 * memory kept by the caller. Output memory is asked for only once the whole stream has been read,
 * so a bad chunk costs no large allocation.
 */
#include "viewer/pictures/png/png_whole_inflate.h"

#include <libdeflate.h>

#include <cstring>
#include <memory>
#include <new>
#include <utility>

namespace {

using Inflater = std::unique_ptr<libdeflate_decompressor, decltype(&libdeflate_free_decompressor)>;

// The stream's bytes, or nothing if a chunk fails or the stream is longer than the chunks said.
LargeBuffer read_stream(PngIdatStream& idats, std::size_t capacity, std::size_t& length)
{
    LargeBuffer stream = large_buffer(capacity);
    length = 0;
    for (PngIdatStream::Piece piece = idats.next(); piece.length > 0; piece = idats.next()) {
        // Since length never exceeds capacity, the subtraction cannot wrap, as adding the two
        // lengths could.
        if (piece.length > capacity - length)
            return {};
        std::memcpy(stream.get() + length, piece.data, piece.length);
        length += piece.length;
    }
    // An empty piece ends the loop both at the end of the data and after a fault; only failure()
    // tells them apart.
    return idats.failure() ? LargeBuffer() : std::move(stream);
}

}  // namespace

std::uint8_t* WholeStreamMemory::at_least(std::size_t bytes)
{
    if (bytes_ < bytes) {
        // Frees the old buffer before allocating, so the two never coexist; its contents are lost,
        // and bytes_ is already 0 if the allocation throws.
        release();
        buffer_ = large_buffer(bytes);
        bytes_ = bytes;
    }
    return buffer_.get();
}

void WholeStreamMemory::release()
{
    buffer_.reset();
    bytes_ = 0;
}

LargeBuffer WholeStreamMemory::take()
{
    bytes_ = 0;
    return std::move(buffer_);
}

void WholeStreamMemory::give(LargeBuffer buffer, std::size_t bytes)
{
    buffer_ = std::move(buffer);
    // A null buffer counts as 0 bytes, or at_least() would return it as large enough.
    bytes_ = buffer_ ? bytes : 0;
}

std::uint8_t* inflated_whole(PngIdatStream& idats, std::size_t stream_bytes, std::size_t inflated_bytes,
                             WholeStreamMemory& memory)
{
    try {
        std::size_t length = 0;
        const LargeBuffer stream = read_stream(idats, stream_bytes, length);
        const Inflater inflater(libdeflate_alloc_decompressor(), &libdeflate_free_decompressor);
        if (!stream || !inflater)
            return nullptr;
        std::uint8_t* const rows = memory.at_least(inflated_bytes);
        // Without a length to hand back, libdeflate fails unless the stream fills `rows` exactly.
        const libdeflate_result result =
            libdeflate_zlib_decompress(inflater.get(), stream.get(), length, rows, inflated_bytes, nullptr);
        return result == LIBDEFLATE_SUCCESS ? rows : nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
