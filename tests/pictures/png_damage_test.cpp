/*
 * Damages small PNG files in one chosen way at a time and checks that PageDecoder refuses each
 * with the matching message, or, for a broken tRNS chunk, still shows the picture. The helpers
 * locate a chunk, take out its data and put changed data back under a fresh CRC. That last step
 * matters: with a stale CRC the load would stop there, and the faults inside the compressed data
 * would not be reached. Flipping a byte directly in the file, by contrast, is how the CRC faults
 * themselves are made.
 */
#include "viewer/pictures/page_image.h"

#include "tests/support/png_fixtures.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Chunk data is at offset + 8; its CRC follows the data.
struct ChunkAt {
    int offset;
    int length;
};

int big_endian(const QByteArray& bytes, int at)
{
    // The casts to an unsigned byte come first because a plain char may be negative, and its sign
    // bits would then spill over the higher bytes.
    return int(std::uint8_t(bytes[at]) << 24 | std::uint8_t(bytes[at + 1]) << 16 | std::uint8_t(bytes[at + 2]) << 8
               | std::uint8_t(bytes[at + 3]));
}

ChunkAt find_chunk(const QByteArray& png, const char* type)
{
    // Starts behind the 8-byte signature. The length field leaves out the chunk's own 12 bytes of
    // length, type and CRC, so the step adds them.
    for (int at = 8; at + 12 <= png.size(); at += 12 + big_endian(png, at))
        if (png.mid(at + 4, 4) == type)
            return {at, big_endian(png, at)};
    // No chunk of that type. The helpers below use the offset unchecked, so they need a type that
    // is present.
    return {-1, 0};
}

// `png` with one chunk's data replaced, its CRC made right again.
QByteArray with_data(const QByteArray& png, const char* type, const QByteArray& data)
{
    const ChunkAt chunk = find_chunk(png, type);
    return png.left(chunk.offset) + png_chunk(type, data) + png.mid(chunk.offset + 12 + chunk.length);
}

QByteArray data_of(const QByteArray& png, const char* type)
{
    const ChunkAt chunk = find_chunk(png, type);
    return png.mid(chunk.offset + 8, chunk.length);
}

// Takes its bytes by value, so the caller's picture stays whole for the next case.
QByteArray flipped(QByteArray bytes, int at)
{
    bytes[at] = char(bytes[at] ^ 0x10);
    return bytes;
}

// qCompress() puts a 4-byte length before the zlib stream; a PNG holds the stream alone.
QByteArray zlib(const QByteArray& raw) { return qCompress(raw).mid(4); }

const QByteArray GOOD = png_bytes(rgb_picture(7, 5, [](int x, int y) {
    return Rgba{std::uint8_t(x * 37 + y), std::uint8_t(y * 51), std::uint8_t(x ^ y), 255};
}));

QByteArray good_with_idat_data(const std::function<QByteArray(const QByteArray&)>& change)
{
    return with_data(GOOD, "IDAT", change(data_of(GOOD, "IDAT")));
}

// Two grey rows of two pixels, each row with filter type `filter`.
QByteArray grey_2x2(int colour_type, char filter)
{
    // A row is its filter byte and one byte per pixel. With colour type 3 the same bytes are
    // palette indexes instead of grey levels.
    const QByteArray rows = QByteArray(1, filter) + "ab" + QByteArray(1, filter) + "cd";
    return png_head(2, 2, 8, colour_type, false) + png_chunk("IDAT", zlib(rows)) + png_chunk("IEND", {});
}

}  // namespace

TEST(PngDamage, EachFaultIsRefusedWithItsOwnDescription)
{
    const QByteArray idat = data_of(GOOD, "IDAT");
    // The positions count from the chunk layout: 8 + 8 + 13 is the first CRC byte of IHDR, and
    // offset + 12 + size - 1 the last of IDAT. The checksum case changes the final byte of the
    // zlib stream. In not_deflate the two header bytes stay and 0xff follows, whose low bits
    // announce a reserved block type. Flipping 0x10 in the first byte shifts the 16-bit zlib
    // header by 4096, no multiple of 31, so its own check fails.
    const struct {
        const char* name;
        QByteArray png;
        std::string error;
    } cases[] = {
        {"idat_crc", flipped(GOOD, find_chunk(GOOD, "IDAT").offset + 12 + idat.size() - 1),
         "damaged PNG: an IDAT chunk fails its CRC check"},
        {"ihdr_crc", flipped(GOOD, 8 + 8 + 13), "damaged PNG: chunk IHDR fails its CRC check"},
        {"iend_crc", flipped(GOOD, GOOD.size() - 1), "damaged PNG: chunk IEND fails its CRC check"},
        {"checksum", good_with_idat_data([](const QByteArray& d) { return flipped(d, d.size() - 1); }),
         "damaged PNG: the pixel data fails its checksum"},
        {"stream_cut", good_with_idat_data([](const QByteArray& d) { return d.left(d.size() / 2); }),
         "damaged PNG: the pixel data ends early"},
        {"not_deflate", good_with_idat_data([](const QByteArray& d) { return d.left(2) + QByteArray(40, '\xff'); }),
         "damaged PNG: the pixel data is not valid deflate data"},
        {"no_zlib_header", good_with_idat_data([](const QByteArray& d) { return flipped(d, 0); }),
         "damaged PNG: the pixel data has no zlib header"},
        {"filter_type", grey_2x2(0, 9), "damaged PNG: a row has unknown filter type 9"},
        {"no_plte", grey_2x2(3, 0), "damaged PNG: a palette picture without PLTE"},
        {"no_idat", png_head(2, 2, 8, 0, false) + png_chunk("IEND", {}), "damaged PNG: no pixel data (IDAT)"},
        {"bit_depth", header_only_png(2, 2, 3, 2, false), "damaged PNG: IHDR announces bit depth 3 with colour type 2"},
        {"colour_type", header_only_png(2, 2, 8, 5, false), "damaged PNG: IHDR announces unknown colour type 5"},
        {"no_width", header_only_png(0, 2, 8, 0, false), "damaged PNG: IHDR announces a picture of 0 × 2 pixels"},
        {"plte_size", with_chunks_after_header(grey_2x2(3, 0), png_chunk("PLTE", "abcd")),
         "damaged PNG: PLTE holds 4 bytes"},
        {"two_plte", with_chunks_after_header(grey_2x2(3, 0), png_chunk("PLTE", "abc") + png_chunk("PLTE", "abc")),
         "damaged PNG: more than one PLTE"},
        {"trns_before_plte", with_chunks_after_header(grey_2x2(3, 0), png_chunk("tRNS", "a") + png_chunk("PLTE", "abc")),
         "damaged PNG: tRNS comes before PLTE"},
        {"trns_on_rgba", with_chunks_after_header(header_only_png(2, 2, 8, 6, false), png_chunk("tRNS", "abcdef")),
         "damaged PNG: tRNS does not fit colour type 6"},
    };
    const TempDir dir;
    for (const auto& c : cases) {
        write_file(dir / "p.png", c.png);
        // A new decoder for each case, as the file name is reused and nothing should carry over
        // from the picture before.
        const ScaledPageImage loaded = PageDecoder().load(dir / "p.png", {10, 10});
        EXPECT_FALSE(loaded.image) << c.name;
        EXPECT_EQ(loaded.error.toStdString(), c.error) << c.name;
    }
}

// Ancillary chunks may be dropped by anyone who does not understand them; one that fails its
// CRC is dropped as well, and the picture still shows.
TEST(PngDamage, ATransparencyChunkThatFailsItsCrcIsLeftOut)
{
    // For grey pictures tRNS holds one 16-bit level, here 0x0061. Both pixels are the letter a,
    // also 0x61, so both match the key and turn transparent.
    QByteArray keyed = png_head(2, 1, 8, 0, false) + png_chunk("tRNS", QByteArray("\0a", 2))
                       + png_chunk("IDAT", zlib(QByteArray("\0aa", 3))) + png_chunk("IEND", {});
    const TempDir dir;
    write_file(dir / "keyed.png", keyed);
    const ScaledPageImage transparent = PageDecoder().load(dir / "keyed.png", {10, 10});
    ASSERT_TRUE(transparent.image) << transparent.error.toStdString();
    EXPECT_EQ(qAlpha(transparent.image->pixel(0, 0)), 0);
    // The tRNS chunk starts at 33, so 33 + 8 + 2 is the first byte of its CRC. The key itself
    // stays intact; the failed check alone is what makes it drop out.
    write_file(dir / "broken.png", flipped(keyed, 33 + 8 + 2));
    const ScaledPageImage opaque = PageDecoder().load(dir / "broken.png", {10, 10});
    ASSERT_TRUE(opaque.image) << opaque.error.toStdString();
    EXPECT_EQ(opaque.image->pixel(0, 0), qRgb(0x61, 0x61, 0x61));
}
