#include "viewer/pictures/png_whole_inflate.h"

#include <libdeflate.h>

#include <cstring>
#include <memory>
#include <new>

namespace {

using Inflater = std::unique_ptr<libdeflate_decompressor, decltype(&libdeflate_free_decompressor)>;

// The stream's bytes, or nothing if a chunk fails or the stream is longer than the chunks said.
LargeBuffer read_stream(PngIdatStream& idats, std::size_t capacity, std::size_t& length)
{
    LargeBuffer stream = large_buffer(capacity);
    length = 0;
    for (PngIdatStream::Piece piece = idats.next(); piece.length > 0; piece = idats.next()) {
        if (piece.length > capacity - length)
            return {};
        std::memcpy(stream.get() + length, piece.data, piece.length);
        length += piece.length;
    }
    return idats.failure() ? LargeBuffer() : std::move(stream);
}

}  // namespace

LargeBuffer inflated_whole(PngIdatStream& idats, std::size_t stream_bytes, std::size_t inflated_bytes)
{
    try {
        std::size_t length = 0;
        const LargeBuffer stream = read_stream(idats, stream_bytes, length);
        const Inflater inflater(libdeflate_alloc_decompressor(), &libdeflate_free_decompressor);
        if (!stream || !inflater)
            return {};
        LargeBuffer rows = large_buffer(inflated_bytes);
        // Without a length to hand back, libdeflate fails unless the stream fills `rows` exactly.
        const libdeflate_result result =
            libdeflate_zlib_decompress(inflater.get(), stream.get(), length, rows.get(), inflated_bytes, nullptr);
        return result == LIBDEFLATE_SUCCESS ? std::move(rows) : LargeBuffer();
    } catch (const std::bad_alloc&) {
        return {};
    }
}
