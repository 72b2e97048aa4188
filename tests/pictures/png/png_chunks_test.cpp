/*
 * Walks PNG files built in memory and checks which chunks the walker keeps, where it places them
 * and why it refuses a faulty file. walk() gives the walker a read function over a byte array, so
 * no file is needed. Expected offsets are summed from the sizes of the pieces put together, where
 * a chunk takes 12 bytes besides its data: length, type and CRC.
 */
#include "viewer/pictures/png/png_chunks.h"

#include "tests/support/png_fixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Kind = PictureFailure::Kind;

PngLayout walk(const QByteArray& bytes)
{
    const auto read_at = [&](std::uint64_t offset, std::uint8_t* out, std::size_t length) {
        // A read past the end fails as a whole and copies nothing, which is how the walker gets to
        // see a file cut short.
        if (offset + length > std::uint64_t(bytes.size()))
            return false;
        std::memcpy(out, bytes.constData() + offset, length);
        return true;
    };
    return walk_png_chunks(read_at, std::uint64_t(bytes.size()));
}

// 33 bytes long: the 8 of the signature, then an IHDR chunk of 13 + 12. The chunk after it starts
// at byte 33.
const QByteArray HEAD = png_head(5, 3, 8, 6, false);
const QByteArray IDAT = png_chunk("IDAT", "pixels");
const QByteArray IEND = png_chunk("IEND", {});
// The length is given because the data holds zero bytes, at which a plain literal would end.
const QByteArray TEXT = png_chunk("zTXt", QByteArray("Comment\0\0deflated", 17));

std::uint64_t size_of(const QByteArray& bytes) { return std::uint64_t(bytes.size()); }

}  // namespace

TEST(PngChunks, KeepOnlyWhatMakesThePixelsInOrder)
{
    const QByteArray palette = png_chunk("PLTE", "abc") + png_chunk("tRNS", "a");
    const QByteArray metadata = TEXT + png_chunk("iCCP", "profile") + png_chunk("gAMA", "gamm");
    const PngLayout layout = walk(HEAD + metadata + palette + png_chunk("eXIf", "x") + IDAT + IDAT + IEND);
    ASSERT_FALSE(layout.failure) << layout.failure.text();
    const std::uint64_t after_metadata = size_of(HEAD + metadata);
    const std::uint64_t idat = after_metadata + size_of(palette) + size_of(png_chunk("eXIf", "x"));
    // The palette's 3 bytes make a chunk of 15, so tRNS lies 15 further on. Each IDAT takes 6 + 12
    // = 18 bytes, which puts IEND at idat + 36; the run's `length` is that of its first chunk
    // alone.
    const struct {
        const char* type;
        std::uint64_t offset;
        std::uint32_t length;
    } expected[] = {
        {"IHDR", 8, 13}, {"PLTE", after_metadata, 3}, {"tRNS", after_metadata + 15, 1},
        {"IDAT", idat, 6}, {"IEND", idat + 36, 0},
    };
    ASSERT_EQ(layout.kept.size(), std::size(expected));
    for (std::size_t i = 0; i < layout.kept.size(); ++i) {
        EXPECT_EQ(layout.kept[i].type, expected[i].type) << i;
        EXPECT_EQ(layout.kept[i].offset, expected[i].offset) << i;
        EXPECT_EQ(layout.kept[i].length, expected[i].length) << i;
    }
    EXPECT_EQ(layout.kept[3].end, idat + 36) << "the two IDAT chunks in a row are one run";
}

// A picture may split its pixel data into any number of chunks: one place for them all, and
// another for IDAT chunks that come after something else.
TEST(PngChunks, IdatChunksInARowTakeOnePlace)
{
    QByteArray idats;
    // Even-numbered chunks are empty, the first one among them, so the run has to begin at a chunk
    // without data and carry on across others.
    for (int i = 0; i < 5000; ++i)
        idats += png_chunk("IDAT", i % 2 ? "p" : "");
    const PngLayout layout = walk(HEAD + idats + TEXT + IDAT + IEND);
    ASSERT_FALSE(layout.failure) << layout.failure.text();
    ASSERT_EQ(layout.kept.size(), 4u);
    EXPECT_EQ(layout.kept[1].offset, size_of(HEAD));
    EXPECT_EQ(layout.kept[1].end, size_of(HEAD + idats));
    EXPECT_EQ(layout.kept[2].offset, size_of(HEAD + idats + TEXT));
    EXPECT_EQ(layout.kept[2].end, size_of(HEAD + idats + TEXT + IDAT));
}

TEST(PngChunks, ReadTheHeaderFields)
{
    // A width of 70000 needs more than two bytes; reading just the low two would give 4464.
    const PngLayout layout = walk(png_head(70000, 3, 16, 4, true) + IDAT + IEND);
    ASSERT_FALSE(layout.failure) << layout.failure.text();
    EXPECT_EQ(layout.header.width, 70000u);
    EXPECT_EQ(layout.header.height, 3u);
    EXPECT_EQ(layout.header.bit_depth, 16);
    EXPECT_EQ(layout.header.colour_type, 4);
    EXPECT_EQ(layout.header.interlace_method, 1);
}

TEST(PngChunks, StopAtTheEndChunk)
{
    const PngLayout layout = walk(HEAD + IDAT + IEND + "trailing bytes that are no chunk");
    ASSERT_FALSE(layout.failure) << layout.failure.text();
    ASSERT_EQ(layout.kept.size(), 3u);
    EXPECT_EQ(layout.kept.back().type, "IEND");
    EXPECT_EQ(layout.kept.back().offset, size_of(HEAD + IDAT));
}

TEST(PngChunks, RefuseAFaultyStructureWithItsReason)
{
    // Keeps the chunk's 8 leading bytes and its 16 of data, then makes it claim 0x40000000 bytes.
    // That length is within PNG's limit of 2^31 - 1, so the fault is the missing data and not a
    // malformed length.
    QByteArray huge_claim = HEAD + png_chunk("tEXt", "0123456789abcdef").left(24);
    huge_claim.replace(33, 4, QByteArray("\x40\x00\x00\x00", 4));
    QByteArray long_header = png_chunk("IHDR", QByteArray(14, '\0'));
    const struct {
        const char* name;
        QByteArray bytes;
        Kind kind;
    } cases[] = {
        {"empty", {}, Kind::not_png},
        {"text", "hello, not a picture\n", Kind::not_png},
        {"claim", huge_claim, Kind::truncated},
        {"claim_past_end", HEAD + IDAT.left(14), Kind::truncated},
        {"cut_header", HEAD + IDAT.left(5), Kind::truncated},
        {"not_ihdr_first", HEAD.left(8) + IDAT + IEND, Kind::bad_chunk},
        {"ihdr_size", HEAD.left(8) + long_header + IEND, Kind::bad_chunk},
        {"type", HEAD + png_chunk("ID4T", "x") + IEND, Kind::bad_chunk},
        {"critical", HEAD + png_chunk("CgBI", "x") + IDAT + IEND, Kind::unsupported},
    };
    for (const auto& c : cases) {
        const PngLayout layout = walk(c.bytes);
        EXPECT_EQ(layout.failure.kind, c.kind) << c.name << ": " << layout.failure.text();
        // A refusal must not leave behind the chunks walked before the fault, such as the good
        // IHDR in front of "ID4T".
        EXPECT_TRUE(layout.kept.empty()) << c.name;
    }
}

TEST(PngChunks, AFileThatCannotBeReadIsRefused)
{
    // The stated size of 100 would do for a signature, but it cannot be read, and that counts as
    // not being a PNG.
    const auto unreadable = [](std::uint64_t, std::uint8_t*, std::size_t) { return false; };
    EXPECT_EQ(walk_png_chunks(unreadable, 100).failure.kind, Kind::not_png);
}
