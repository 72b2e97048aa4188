/*
 * Damages small PNG files one fault at a time and checks that the page decoder refuses them with
 * the right kind and log text. The helpers find a chunk by walking the lengths, swap its data or
 * flip a bit, and the result is written to a temporary folder and loaded like any page. Damaged
 * files go through both ways of inflating, which must agree on the fault. One case goes the other
 * way: a broken tRNS chunk costs the picture its transparency but not its display.
 */
#include "viewer/pictures/page_image.h"

#include "tests/support/png_fixtures.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stop_token>
#include <string>

namespace fs = std::filesystem;

namespace {

// Chunk data is at offset + 8; its CRC follows the data.
struct ChunkAt {
    int offset;
    int length;
};

int big_endian(const QByteArray& bytes, int at)
{
    // Each byte goes through uint8_t first: where char is signed, a byte of 0x80 or more would
    // otherwise spread its sign over the higher bits.
    return int(std::uint8_t(bytes[at]) << 24 | std::uint8_t(bytes[at + 1]) << 16 | std::uint8_t(bytes[at + 2]) << 8
               | std::uint8_t(bytes[at + 3]));
}

ChunkAt find_chunk(const QByteArray& png, const char* type)
{
    // Starts past the 8-byte signature and steps over length, type, data and CRC. It trusts the
    // lengths, so it is meant for well-formed files, and it returns the first chunk of the type.
    for (int at = 8; at + 12 <= png.size(); at += 12 + big_endian(png, at))
        if (png.mid(at + 4, 4) == type)
            return {at, big_endian(png, at)};
    return {-1, 0};
}

// `png` with one chunk's data replaced, its CRC made right again.
QByteArray with_data(const QByteArray& png, const char* type, const QByteArray& data)
{
    // The chunk has to be present, as the -1 of a failed search is not looked at here or in
    // data_of().
    const ChunkAt chunk = find_chunk(png, type);
    return png.left(chunk.offset) + png_chunk(type, data) + png.mid(chunk.offset + 12 + chunk.length);
}

QByteArray data_of(const QByteArray& png, const char* type)
{
    const ChunkAt chunk = find_chunk(png, type);
    return png.mid(chunk.offset + 8, chunk.length);
}

QByteArray flipped(QByteArray bytes, int at)
{
    // Flipping one bit always changes the byte, so the damage cannot come to nothing. `bytes` is a
    // copy, and the caller's file stays as it was.
    bytes[at] = char(bytes[at] ^ 0x10);
    return bytes;
}

// qCompress() puts the length of the data in 4 bytes before the zlib stream; PNG has no place for
// them.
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
    // Each row is its filter byte and two one-byte pixels. PNG defines filters 0 to 4, so another
    // value makes an otherwise sound file faulty.
    const QByteArray rows = QByteArray(1, filter) + "ab" + QByteArray(1, filter) + "cd";
    return png_head(2, 2, 8, colour_type, false) + png_chunk("IDAT", zlib(rows)) + png_chunk("IEND", {});
}

using Kind = PictureFailure::Kind;

// Two grey rows of two pixels whose zlib stream runs on for `extra` bytes of zeros past them.
QByteArray grey_2x2_running_on(int extra)
{
    const QByteArray rows = QByteArray(1, '\0') + "ab" + QByteArray(1, '\0') + "cd" + QByteArray(extra, '\0');
    return png_head(2, 2, 8, 0, false) + png_chunk("IDAT", zlib(rows)) + png_chunk("IEND", {});
}

}  // namespace

// One damaged file per kind: callers branch on the kind, and the log shows the kind's fixed text
// with the detail that finds the fault in the file.
TEST(PngDamage, EachFaultIsRefusedWithItsKindAndTheTextTheLogShows)
{
    // GOOD has IHDR at byte 8, IDAT at 33 and IEND at 96, which are the positions in the texts
    // below. The IDAT chunk's last CRC byte is at offset + 12 + size - 1, and the first one of
    // IHDR at 8 + 8 + 13 = 29.
    const QByteArray idat = data_of(GOOD, "IDAT");
    // The large pictures each pass the limits before the one they test. 30000 × 20000 is 600
    // million pixels and fails on the count; 1000000 × 560 is 560 million and fails on its bytes,
    // 8 for each pixel, which round up to 4273 MiB. In the zlib header, flipping 0x78 gives 0x68,
    // or 104. The bytes 0x78 0xbb do pass the header's check, as 30907 is a multiple of 31, so it
    // is the preset dictionary bit that gets them refused.
    const struct {
        const char* name;
        QByteArray png;
        Kind kind;
        std::string text;
    } cases[] = {
        {"idat_crc", flipped(GOOD, find_chunk(GOOD, "IDAT").offset + 12 + idat.size() - 1), Kind::bad_crc,
         "bad CRC: chunk IDAT at byte 33"},
        {"ihdr_crc", flipped(GOOD, 8 + 8 + 13), Kind::bad_crc, "bad CRC: chunk IHDR at byte 8"},
        {"iend_crc", flipped(GOOD, GOOD.size() - 1), Kind::bad_crc, "bad CRC: chunk IEND at byte 96"},
        {"checksum", good_with_idat_data([](const QByteArray& d) { return flipped(d, d.size() - 1); }),
         Kind::bad_checksum, "bad Adler-32 checksum of the pixel data"},
        {"stream_cut", good_with_idat_data([](const QByteArray& d) { return d.left(d.size() / 2); }), Kind::truncated,
         "the file ends early: in the pixel data"},
        {"not_deflate", good_with_idat_data([](const QByteArray& d) { return d.left(2) + QByteArray(40, '\xff'); }),
         Kind::bad_deflate, "bad deflate stream in the pixel data: after 0 inflated bytes"},
        {"no_zlib_header", good_with_idat_data([](const QByteArray& d) { return flipped(d, 0); }),
         Kind::bad_zlib_header, "bad zlib header in the pixel data: its first bytes are 104 156"},
        {"running_on", grey_2x2_running_on(2 << 20), Kind::trailing_data,
         "the pixel data runs on past the picture: more than 1048576 bytes after the last row"},
        {"filter_type", grey_2x2(0, 9), Kind::bad_filter, "unknown row filter type: 9"},
        {"no_plte", grey_2x2(3, 0), Kind::missing_palette, "a palette picture without a palette (PLTE)"},
        {"no_idat", png_head(2, 2, 8, 0, false) + png_chunk("IEND", {}), Kind::missing_pixel_data,
         "no pixel data (IDAT)"},
        {"bit_depth", header_only_png(2, 2, 3, 2, false), Kind::bad_header,
         "bad header (IHDR): bit depth 3 with colour type 2"},
        {"colour_type", header_only_png(2, 2, 8, 5, false), Kind::bad_header,
         "bad header (IHDR): unknown colour type 5"},
        {"no_width", header_only_png(0, 2, 8, 0, false), Kind::bad_header,
         "bad header (IHDR): a picture of 0 × 2 pixels"},
        {"plte_size", with_chunks_after_header(grey_2x2(3, 0), png_chunk("PLTE", "abcd")), Kind::bad_palette,
         "bad palette (PLTE): it holds 4 bytes"},
        {"two_plte", with_chunks_after_header(grey_2x2(3, 0), png_chunk("PLTE", "abc") + png_chunk("PLTE", "abc")),
         Kind::repeated_chunk, "a chunk that may come once comes again: chunk PLTE at byte 48"},
        {"trns_before_plte", with_chunks_after_header(grey_2x2(3, 0), png_chunk("tRNS", "a") + png_chunk("PLTE", "abc")),
         Kind::bad_transparency, "bad transparency (tRNS): it comes before PLTE"},
        {"trns_on_rgba", with_chunks_after_header(header_only_png(2, 2, 8, 6, false), png_chunk("tRNS", "abcdef")),
         Kind::bad_transparency, "bad transparency (tRNS): it does not fit colour type 6"},
        {"cut_short", GOOD.left(GOOD.size() - 5), Kind::truncated, "the file ends early: inside the chunk at byte 96"},
        {"not_png", "hello, not a picture\n", Kind::not_png, "not a PNG file"},
        {"chunk_type", with_chunks_after_header(GOOD, png_chunk("ID4T", "x")), Kind::bad_chunk,
         "malformed chunk: the chunk at byte 33 has a type that is not four letters"},
        {"preset_dictionary",
         good_with_idat_data([](const QByteArray& d) { return QByteArray("\x78\xbb") + d.mid(2); }),
         Kind::bad_zlib_header, "bad zlib header in the pixel data: its first bytes are 120 187"},
        {"critical_chunk", with_chunks_after_header(GOOD, png_chunk("CgBI", "x")), Kind::unsupported,
         "unsupported PNG feature: critical chunk CgBI at byte 33"},
        {"too_many_pixels", header_only_png(30000, 20000, 8, 0, false), Kind::too_large,
         "too large: picture of 30000 × 20000 pixels"},
        {"too_many_bytes", header_only_png(1000000, 560, 16, 6, false), Kind::too_large,
         "too large: picture of 1000000 × 560 pixels would decode to 4273 MiB, more than the 2137 MiB a page "
         "may take"},
        {"too_wide_rows", header_only_png(3000000, 10, 16, 6, false), Kind::too_large,
         "too large: rows of 3000000 pixels would take 23 MiB each, more than the 16 MiB a row may take"},
        {"too_large_interlaced", header_only_png(12000, 12000, 8, 6, true), Kind::too_large,
         "too large: interlaced picture of 12000 × 12000 pixels would hold its even rows in 275 MiB, more than "
         "the 256 MiB an interlaced page may take"},
        // 618 MiB whole in 16-bit samples, but only its even rows are held, in 8-bit samples: 155 MiB.
        // It gets as far as its (empty) pixel data.
        {"interlaced_even_rows_held", header_only_png(9000, 9000, 16, 6, true), Kind::truncated,
         "the file ends early: in the pixel data"},
    };
    const TempDir dir;
    // Inflated whole, a damaged stream fails and is streamed again, which tells the fault.
    for (const WholeInflateRule& whole : {NEVER_WHOLE, ALWAYS_WHOLE})
        for (const auto& c : cases) {
            // The same path is written anew for each case, and a new PageDecoder loads it, so no
            // page kept from the case before can answer for these bytes.
            write_file(dir / "p.png", c.png);
            // Not remembered, as a page prepared ahead, which may inflate whole into fresh memory.
            const ScaledPageImage loaded = PageDecoder(shrink_threads_here(), whole).load(dir / "p.png", {10, 10}, false);
            // The name tells the two rules apart by their budget, which is 0 for NEVER_WHOLE.
            const std::string name = c.name + std::string(whole.max_bytes > 0 ? ", whole" : ", streamed");
            EXPECT_FALSE(loaded.image) << name;
            EXPECT_EQ(loaded.failure.kind, c.kind) << name;
            EXPECT_EQ(loaded.failure.text(), c.text) << name;
        }
    std::stop_source stop;
    // Requested before the load, and on a good file, so that the token is the one thing that can
    // make it fail.
    stop.request_stop();
    fs::create_directory(dir / "folder.png");
    write_file(dir / "good.png", GOOD);
    // The loads run while this table is being filled, so the folder and the good file have to
    // exist by now.
    const struct {
        const char* name;
        ScaledPageImage loaded;
        Kind kind;
        std::string text;
    } not_decoded[] = {
        {"missing", PageDecoder().load(dir / "absent.png", {10, 10}), Kind::unreadable,
         "cannot read the file: No such file or directory"},
        {"folder", PageDecoder().load(dir / "folder.png", {10, 10}), Kind::unreadable,
         "cannot read the file: not a regular file"},
        {"stopped", PageDecoder().load(dir / "good.png", {10, 10}, true, stop.get_token()), Kind::stopped, "stopped"},
    };
    for (const auto& c : not_decoded) {
        EXPECT_EQ(c.loaded.failure.kind, c.kind) << c.name;
        EXPECT_EQ(c.loaded.failure.text(), c.text) << c.name;
    }
}

// Ancillary chunks may be dropped by anyone who does not understand them; one that fails its
// CRC is dropped as well, and the picture still shows.
TEST(PngDamage, ATransparencyChunkThatFailsItsCrcIsLeftOut)
{
    // A key for grey takes two bytes even at 8 bits: 0x0061 here. Both pixels are 'a', which is
    // 0x61, so the key matches them and they turn transparent.
    QByteArray keyed = png_head(2, 1, 8, 0, false) + png_chunk("tRNS", QByteArray("\0a", 2))
                       + png_chunk("IDAT", zlib(QByteArray("\0aa", 3))) + png_chunk("IEND", {});
    const TempDir dir;
    write_file(dir / "keyed.png", keyed);
    const ScaledPageImage transparent = PageDecoder().load(dir / "keyed.png", {10, 10});
    ASSERT_TRUE(transparent.image) << transparent.failure.text();
    EXPECT_EQ(qAlpha(transparent.image->pixel(0, 0)), 0);
    // tRNS starts at byte 33 and has 8 bytes before its 2 of data, so this hits the first byte of
    // its CRC, at 43. The key itself is unharmed and would still match if it were used.
    write_file(dir / "broken.png", flipped(keyed, 33 + 8 + 2));
    const ScaledPageImage opaque = PageDecoder().load(dir / "broken.png", {10, 10});
    ASSERT_TRUE(opaque.image) << opaque.failure.text();
    // Without the key, the grey 0x61 shows in all three channels at full opacity.
    EXPECT_EQ(opaque.image->pixel(0, 0), qRgb(0x61, 0x61, 0x61));
}
