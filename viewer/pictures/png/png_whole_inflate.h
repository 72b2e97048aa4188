#pragma once

#include "app/platform/large_buffer.h"
#include "app/rules/constants.h"
#include "viewer/pictures/png/png_idat_stream.h"

#include <cstddef>
#include <cstdint>

// A flat page's stream held whole to be inflated at once, compressed and inflated: a 4000 × 2800
// RGBA spread's takes 45 MiB. Larger pages stream.
inline constexpr std::uint32_t WHOLE_STREAM_BUDGET = 64 * MIB;

// When a picture's stream is inflated at once by libdeflate instead of streamed through ISA-L. On
// flat art (long matches at short distances) libdeflate inflates several times as fast, and such a
// stream is told apart before inflating by how far it compresses: painted and photographed pages
// compress far less, and there ISA-L streaming ahead of the unfilter and the shrink is faster (see
// bench/README.md). Held whole, the compressed and the inflated stream must fit `max_bytes`.
struct WholeInflateRule {
    std::uint32_t min_ratio = 40;  // inflated bytes per compressed byte, at least
    std::uint32_t max_bytes = WHOLE_STREAM_BUDGET;
    // Threads that unfilter the rows of a stream inflated whole, the decoding one among them.
    int threads = 4;

    bool applies(std::uint64_t stream_bytes, std::uint64_t inflated_bytes) const
    {
        return stream_bytes <= max_bytes && inflated_bytes <= max_bytes - stream_bytes
               && stream_bytes * min_ratio <= inflated_bytes;
    }
};

// A rule that inflates whole every stream that fits, for tests, and one that streams them all, for
// decoders that keep no memory between pages, such as the overview's.
inline constexpr WholeInflateRule ALWAYS_WHOLE{0, WHOLE_STREAM_BUDGET, 4};
inline constexpr WholeInflateRule NEVER_WHOLE{0, 0, 1};

// The buffer a whole stream is inflated into, kept from one decode to the next: fresh, its tens of
// megabytes cost more in page faults than the inflate itself. One decode at a time.
class WholeStreamMemory {
public:
    // At least `bytes`, the kept buffer when it is large enough. Throws std::bad_alloc.
    std::uint8_t* at_least(std::size_t bytes);
    void release();
    bool held() const { return bytes_ > 0; }
    const std::uint8_t* data() const { return buffer_.get(); }
    std::size_t bytes() const { return bytes_; }
    // Hands the kept buffer over, or takes one of `bytes` in to keep.
    LargeBuffer take();
    void give(LargeBuffer buffer, std::size_t bytes);

private:
    LargeBuffer buffer_;
    std::size_t bytes_ = 0;
};

// The IDAT chunks' zlib stream, at most `stream_bytes` of it, read into memory and inflated at once
// into exactly `inflated_bytes` of `memory`. Nothing when anything is amiss (a chunk's CRC, the
// stream, its length or checksum, memory), so that the streaming inflate, which tells each fault
// apart and hands over the rows before it, can go from the start.
std::uint8_t* inflated_whole(PngIdatStream& idats, std::size_t stream_bytes, std::size_t inflated_bytes,
                             WholeStreamMemory& memory);
