/*
 * Walks a PNG's chunks from the signature to IEND or the end of the file and notes where those
 * needed for the pixels lie. Each step reads a chunk's length and type, checks them against the
 * file's size, and only then moves on by that length. The first fault ends the walk with an empty
 * layout that carries the failure.
 */
#include "viewer/pictures/png/png_chunks.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

constexpr std::array<std::uint8_t, 8> SIGNATURE = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr std::uint64_t CHUNK_FRAME = 12;  // length, type and CRC around the data
constexpr std::uint32_t IHDR_BYTES = 13;

// Our output has no colour management, so gamma, profiles and the like change nothing shown.
constexpr std::array<std::string_view, 5> PIXEL_CHUNKS = {"IHDR", "PLTE", "tRNS", "IDAT", "IEND"};

struct Chunk {
    std::uint64_t offset = 0;
    std::uint32_t length = 0;
    std::string type;
};

bool is_letter(std::uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

using Kind = PictureFailure::Kind;

PictureFailure chunk_fault(const Chunk& chunk, std::uint64_t file_size)
{
    // Cannot wrap, as the walk calls this only for offsets below the file's size. The test on room
    // comes first because a tail under 8 bytes leaves the type empty.
    const std::uint64_t room = file_size - chunk.offset;
    if (room < CHUNK_FRAME)
        return {Kind::truncated, "inside the chunk at byte " + std::to_string(chunk.offset)};
    if (!std::all_of(chunk.type.begin(), chunk.type.end(), [](char c) { return is_letter(std::uint8_t(c)); }))
        return {Kind::bad_chunk, "the chunk at byte " + std::to_string(chunk.offset) + " has a type that is not four letters"};
    // Room is at least 12 by now, so the subtraction cannot wrap. A chunk at byte 33 of a 100-byte
    // file has 67 bytes of room and may claim up to 55.
    if (chunk.length > room - CHUNK_FRAME)
        return {Kind::truncated, chunk_at(chunk.type, chunk.offset) + " claims " + std::to_string(chunk.length)
                                     + " bytes but the file has " + std::to_string(file_size)};
    // PNG marks a critical chunk by a capital first letter; an unknown one ends the walk, while an
    // unknown lower-case one is passed over.
    const bool critical = chunk.type[0] >= 'A' && chunk.type[0] <= 'Z';
    if (critical && std::find(PIXEL_CHUNKS.begin(), PIXEL_CHUNKS.end(), chunk.type) == PIXEL_CHUNKS.end())
        return {Kind::unsupported, "critical " + chunk_at(chunk.type, chunk.offset)};
    return {};
}

// False means a failed read only.
bool read_chunk(const ReadAt& read_at, std::uint64_t offset, std::uint64_t file_size, Chunk& chunk)
{
    std::array<std::uint8_t, 8> head{};
    chunk.offset = offset;
    if (file_size - offset < head.size())
        return true;  // chunk_fault reports the short tail
    if (!read_at(offset, head.data(), head.size()))
        return false;
    chunk.length = png_uint32(head.data());
    chunk.type.assign(head.begin() + 4, head.end());
    return true;
}

bool is_pixel_chunk(const Chunk& chunk)
{
    return std::find(PIXEL_CHUNKS.begin(), PIXEL_CHUNKS.end(), chunk.type) != PIXEL_CHUNKS.end();
}

PictureFailure read_header(const ReadAt& read_at, const Chunk& ihdr, PngHeader& header)
{
    if (ihdr.type != "IHDR")
        return {Kind::bad_chunk, "the first chunk is " + ihdr.type + ", not IHDR"};
    // Must hold before the read below, which takes a fixed 13 bytes; the values themselves are
    // copied unjudged.
    if (ihdr.length != IHDR_BYTES)
        return {Kind::bad_chunk, "IHDR holds " + std::to_string(ihdr.length) + " bytes, not 13"};
    std::array<std::uint8_t, IHDR_BYTES> data{};
    if (!read_at(ihdr.offset + 8, data.data(), data.size()))
        return {Kind::unreadable, chunk_at(ihdr.type, ihdr.offset)};
    header = {png_uint32(&data[0]), png_uint32(&data[4]), data[8], data[9], data[10], data[11], data[12]};
    return {};
}

}  // namespace

PngLayout walk_png_chunks(const ReadAt& read_at, std::uint64_t file_size)
{
    std::array<std::uint8_t, SIGNATURE.size()> signature{};
    // A file too short for the signature, or whose first bytes cannot be read, also counts as
    // not_png.
    if (file_size < signature.size() || !read_at(0, signature.data(), signature.size()) || signature != SIGNATURE)
        return {{}, {}, {Kind::not_png, {}}};
    PngLayout layout;
    for (std::uint64_t offset = signature.size(); offset < file_size;) {
        Chunk chunk;
        if (!read_chunk(read_at, offset, file_size, chunk))
            return {{}, {}, {Kind::unreadable, "the chunk at byte " + std::to_string(offset)}};
        PictureFailure fault = chunk_fault(chunk, file_size);
        if (!fault && offset == signature.size())
            fault = read_header(read_at, chunk, layout.header);
        if (fault)
            return {{}, {}, std::move(fault)};
        // The checks above keep this within the file, and each step advances at least 12 bytes, so
        // the walk ends. IHDR at byte 8 gives 8 + 12 + 13 = 33.
        const std::uint64_t end = offset + CHUNK_FRAME + chunk.length;
        // Two IDAT chunks of 100 bytes at 33 and 145 become one place ending at 257, its length
        // still 100. A chunk of another type between them makes the offsets differ and starts a
        // new place.
        const bool run_goes_on = chunk.type == "IDAT" && !layout.kept.empty() && layout.kept.back().type == "IDAT"
                                 && layout.kept.back().end == offset;
        if (run_goes_on)
            layout.kept.back().end = end;
        else if (is_pixel_chunk(chunk))
            layout.kept.push_back({chunk.type, offset, chunk.length, end});
        // Bytes after IEND are not looked at; a file that ends on a chunk boundary without IEND
        // leaves the loop without a failure.
        if (chunk.type == "IEND")
            break;
        offset = end;
    }
    return layout;
}
