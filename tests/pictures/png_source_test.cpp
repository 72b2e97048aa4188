/*
 * Exercises PNG reading on top of libvips: open_png yields a VImage, for_each_row streams its rows
 * as 8-bit samples, and PageDecoder loads a file scaled into a box. Expected 16-bit conversions
 * come from libvips itself, through scaled_whole, and refusals are compared with their full
 * message. The fixture starts libvips before each test body, ahead of the first image operation.
 */
#include "viewer/pictures/page_image.h"
#include "viewer/pictures/png_source.h"
#include "viewer/pictures/vips_start.h"

#include "tests/support/png_fixtures.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <vips/vips8>

#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using vips::VImage;

namespace {

// The 8-bit samples the whole-strip scale, round and cast made of a 16-bit picture.
std::vector<std::uint8_t> scaled_whole(const VImage& sixteen_bit)
{
    // linear gives fractions, so rint has to come before the cast, which would otherwise cut them
    // off: 129 × 255 / 65535 is 0.502 and becomes 1, not 0.
    const VImage eight_bit = sixteen_bit.linear(255.0 / 65535.0, 0.0).rint().cast(VIPS_FORMAT_UCHAR);
    std::size_t size = 0;
    // The buffer write_to_memory returns belongs to the caller and comes from GLib's allocator,
    // hence g_free once the samples are copied.
    void* bytes = eight_bit.write_to_memory(&size);
    std::vector<std::uint8_t> samples(static_cast<std::uint8_t*>(bytes), static_cast<std::uint8_t*>(bytes) + size);
    g_free(bytes);
    return samples;
}

std::vector<std::uint8_t> streamed_rows(const fs::path& file)
{
    const VImage png = open_png(file);
    std::vector<std::uint8_t> samples;
    // One byte per band, because the rows arrive already reduced to 8 bits even when the file
    // holds 16.
    const std::size_t row_bytes = std::size_t(png.width()) * std::size_t(png.bands());
    for_each_row(png, [&](const std::uint8_t* row) { samples.insert(samples.end(), row, row + row_bytes); });
    return samples;
}

// Peak resident memory since the last reset_peak_memory(), in MiB.
long peak_resident_mib()
{
    // The kernel gives VmHWM in kB, so the division by 1024 makes MiB. Without such a line the
    // result is -1.
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6)) / 1024;
    return -1;
}

// The 5 resets the peak to what is resident now, so memory freed earlier no longer counts.
void reset_peak_memory() { std::ofstream("/proc/self/clear_refs") << "5"; }

class PngSource : public testing::Test {
protected:
    void SetUp() override { ensure_vips_started(); }
    const TempDir dir;
};

}  // namespace

TEST_F(PngSource, SixteenBitSamplesRoundAsScalingTheWholeStripDid)
{
    std::vector<std::uint16_t> every_level(65536);
    for (std::size_t s = 0; s < every_level.size(); ++s)
        every_level[s] = std::uint16_t(s);
    // new_from_memory does not copy the samples: every_level has to outlive levels and stay
    // unchanged while libvips reads from it. The picture is a single row with one pixel for each
    // 16-bit value.
    const VImage levels = VImage::new_from_memory(every_level.data(), every_level.size() * 2, 65536, 1, 1,
                                                  VIPS_FORMAT_USHORT);
    const std::vector<std::uint8_t> expected = scaled_whole(levels);
    for (std::size_t s = 0; s < every_level.size(); ++s)
        ASSERT_EQ(to_8bit(std::uint16_t(s)), expected[s]) << s;
}

// Each row is wider than one strip may be, so every strip holds a single row.
TEST_F(PngSource, AWideSixteenBitPictureStreamsTheSamePixels)
{
    // xyz makes a two-band picture whose pixels hold their own coordinates, x in band 0 and y in
    // band 1.
    const VImage xy = VImage::xyz(300000, 3);
    // The remainders wrap the values explicitly, because a libvips cast clips: without them, x *
    // 31 would stay at 65535 from x = 2115 on. The copy changes only the interpretation, marking
    // the samples as 16-bit colour.
    const VImage picture = VImage::bandjoin({(xy[0] * 7 + xy[1] * 13) % 65536, (xy[0] * 31) % 65536,
                                             (xy[1] * 20000) % 65536, 65535 - (xy[0] % 65536)})
                               .cast(VIPS_FORMAT_USHORT)
                               .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_RGB16));
    save_png(picture, dir / "wide.png", VImage::option()->set("compression", 1));
    // The expected samples are read back from the same saved file, so both sides start from
    // identical 16-bit data.
    const std::vector<std::uint8_t> expected = scaled_whole(VImage::pngload((dir / "wide.png").c_str()));
    EXPECT_TRUE(streamed_rows(dir / "wide.png") == expected);
}

TEST_F(PngSource, PicturesBeyondTheDecodeBudgetAreRefusedFromTheirHeader)
{
    // Sizes in the messages are rounded up to whole MiB: 10000 × 10000 × 4 bytes is 381.5 and
    // reads 382, 1000000 × 560 × 8 is 4272.5 and reads 4273. The pixels case would need only 573
    // MiB as 8-bit grey, so it is its 600 million pixels that are refused.
    const struct {
        const char* name;
        QByteArray png;
        const char* reason;
    } cases[] = {
        {"interlaced", header_only_png(10000, 10000, 8, 6, true),
         "interlaced picture of 10000 × 10000 pixels would be held whole in 382 MiB, more than the 256 MiB an "
         "interlaced page may take"},
        {"sixteen_bit_wide", header_only_png(1000000, 560, 16, 6, false),
         "picture of 1000000 × 560 pixels would decode to 4273 MiB, more than the 2137 MiB a page may take"},
        {"pixels", header_only_png(30000, 20000, 8, 0, false), "picture of 30000 × 20000 pixels is too large to show"},
        {"row", header_only_png(3000000, 10, 16, 6, false),
         "rows of 3000000 pixels would take 23 MiB each, more than the 16 MiB a row may take"},
    };
    for (const auto& c : cases) {
        write_file(dir / "p.png", c.png);
        const ScaledPageImage loaded = PageDecoder().load(dir / "p.png", {800, 600});
        EXPECT_FALSE(loaded.image) << c.name;
        // toStdString gives UTF-8, so the × in the expected texts matches only while this source
        // is stored as UTF-8 too.
        EXPECT_EQ(loaded.error.toStdString(), c.reason);
    }
}

TEST_F(PngSource, AnInterlacedPictureWithinTheBudgetStillLoads)
{
    const VImage picture = rgba_picture(300, 200, [](int x, int y) { return Rgba{std::uint8_t(x), std::uint8_t(y), 7, 255}; });
    save_png(picture, dir / "p.png", VImage::option()->set("interlace", true));
    const ScaledPageImage loaded = PageDecoder().load(dir / "p.png", {150, 150});
    ASSERT_TRUE(loaded.image) << loaded.error.toStdString();
    // Fitting 300 × 200 into a square of 150 halves both sides, so the height is 100 rather than
    // 150.
    EXPECT_EQ(loaded.image->size(), QSize(150, 100));
}

TEST_F(PngSource, AChunkClaimingMoreThanTheFileFailsAtOnce)
{
    QByteArray png = png_head(4, 3, 8, 6, false) + png_chunk("tEXt", "0123456789abcdef").left(24);
    // 33 is the signature's 8 bytes plus IHDR's 25. The new length, 0x40000000, is the 1073741824
    // in the message, and the file's 57 bytes are those 33 plus the 24 kept of the chunk.
    png.replace(33, 4, QByteArray("\x40\x00\x00\x00", 4));
    write_file(dir / "p.png", png);
    EXPECT_EQ(PageDecoder().load(dir / "p.png", {50, 50}).error.toStdString(),
              "damaged PNG: chunk tEXt claims 1073741824 bytes but the file has 57");
}

// Each chunk would inflate to 64 MiB; the decoder never sees them.
TEST_F(PngSource, CompressedTextIsNeverInflated)
{
    const QByteArray zeros = qCompress(QByteArray(64 << 20, '\0'), 9).mid(4);
    // The size 9 takes in both zeros after the keyword: the one that ends it and the compression
    // method, 0 for deflate.
    const QByteArray text = png_chunk("zTXt", QByteArray("Comment\0\0", 9) + zeros);
    const auto red = [](int, int) { return Rgba{200, 0, 0, 255}; };
    save_png(rgba_picture(40, 30, red), dir / "plain.png");
    write_file(dir / "p.png", with_chunks_after_header(read_bytes(dir / "plain.png"), text + text + text));
    // Has to follow the preparation, whose 64 MiB of zeros would otherwise already stand in the
    // peak.
    reset_peak_memory();
    const long before = peak_resident_mib();
    const ScaledPageImage loaded = PageDecoder().load(dir / "p.png", {20, 20});
    ASSERT_TRUE(loaded.image) << loaded.error.toStdString();
    // The picture is one colour throughout, so scaling leaves that colour at whichever pixel is
    // looked at.
    EXPECT_EQ(loaded.image->pixel(3, 3), qRgb(200, 0, 0));
    EXPECT_LT(peak_resident_mib() - before, 32);
}
