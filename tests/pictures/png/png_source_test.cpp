/*
 * Exercises PNG reading at two levels: open_png with its decoder's for_each_row, and PageDecoder,
 * which loads a file scaled into a box. The tests write a picture into the fixture's temporary
 * directory, read it back and check pixels, sizes, failure kinds or memory use. streamed_rows
 * gathers the 8-bit rows that stand for the whole picture in comparisons. The memory checks depend
 * on order: build the inputs first, then start the measurement, then decode.
 */
#include "viewer/pictures/page_image.h"
#include "viewer/pictures/png/png.h"
#include "viewer/pictures/png/png_rows.h"

#include "tests/support/peak_memory.h"
#include "tests/support/png_fixtures.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Streamed, never inflated whole: a whole stream freed before a measurement would leave the
// allocator's threshold for mapping large blocks raised, and later buffers in its heap instead.
std::vector<std::uint8_t> streamed_rows(const fs::path& file)
{
    OpenedPng png = open_png(file);
    EXPECT_TRUE(png.decoder) << png.failure.text();
    std::vector<std::uint8_t> samples;
    // EXPECT_TRUE only records the failure, and an ASSERT cannot be used in a function that
    // returns a value, so this return is what keeps a null decoder from being dereferenced.
    if (!png.decoder)
        return samples;
    const std::size_t row_bytes = std::size_t(png.decoder->width()) * std::size_t(png.decoder->channels());
    const PictureFailure failure
        = png.decoder->for_each_row([&](const std::uint8_t* row) { samples.insert(samples.end(), row, row + row_bytes); },
                                    NEVER_WHOLE);
    EXPECT_FALSE(failure) << failure.text();
    return samples;
}

// Peak resident memory since the last reset_peak_memory(), in MiB.
long peak_resident_mib()
{
    // The line reads like "VmHWM:   20480 kB": substr(6) drops the label, stol skips the blanks
    // and stops at the unit, and 20480 / 1024 gives 20.
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6)) / 1024;
    return -1;
}

// Writing 5 to clear_refs makes Linux lower VmHWM to the current resident size. The temporary
// stream closes at the end of the statement, which flushes the write before the next reading.
void reset_peak_memory() { std::ofstream("/proc/self/clear_refs") << "5"; }

// A sanitizer's shadow memory, and AddressSanitizer's quarantine of freed blocks, would count as the
// picture's.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool PEAK_IS_THE_PAGES = false;
#else
constexpr bool PEAK_IS_THE_PAGES = true;
#endif

class PngSource : public testing::Test {
protected:
    const TempDir dir;
};

}  // namespace

TEST_F(PngSource, SixteenBitSamplesRoundToTheNearestLevel)
{
    // 65535 / 255 is 257, so a level spans 257 samples: 128 / 257 is 0.498 and gives 0, 129 / 257
    // is 0.502 and gives 1. As 257 is odd, no sample falls halfway between two levels.
    for (unsigned s = 0; s < 65536; ++s)
        ASSERT_EQ(to_8bit(std::uint16_t(s)), std::lround(s * 255.0 / 65535.0)) << s;
}

// Each row is wider than the decoder's window of rows, so every window holds a single row.
TEST_F(PngSource, AWideSixteenBitPictureStreamsTheSamePixels)
{
    const SamplePattern sample = [](std::uint32_t x, std::uint32_t y, int c) {
        // The products are taken in 32 bits and the cast keeps the low 16, so values wrap: at x =
        // 65536 the last channel is back at 65535.
        const std::uint32_t per_channel[] = {x * 7 + y * 13, x * 31, y * 20000, 65535 - x};
        return std::uint16_t(per_channel[c]);
    };
    const PngPicture picture{{300000, 3, 6, 16, false, {}, {}, {}}, sample};
    save_png(picture, dir / "wide.png", {1, true});
    std::vector<std::uint8_t> expected;
    for (std::uint32_t y = 0; y < 3; ++y)
        for (std::uint32_t x = 0; x < 300000; ++x)
            for (int c = 0; c < 4; ++c)
                expected.push_back(to_8bit(sample(x, y, c)));
    // Comparing the vectors compares their sizes too, so a missing row fails as well as a wrong
    // sample: 300000 × 3 × 4 is 3600000 bytes.
    EXPECT_TRUE(streamed_rows(dir / "wide.png") == expected);
}

TEST_F(PngSource, PicturesBeyondTheDecodeBudgetAreRefusedFromTheirHeader)
{
    // There are no pixels behind these headers, so too_large has to come from the header's
    // numbers. The row case is small in total, 240 million bytes, but one row alone takes 3000000
    // × 8 = 24 million.
    const struct {
        const char* name;
        QByteArray png;
    } cases[] = {
        {"interlaced", header_only_png(12000, 12000, 8, 6, true)},
        {"sixteen_bit_wide", header_only_png(1000000, 560, 16, 6, false)},
        {"pixels", header_only_png(30000, 20000, 8, 0, false)},
        {"row", header_only_png(3000000, 10, 16, 6, false)},
    };
    for (const auto& c : cases) {
        write_file(dir / "p.png", c.png);
        const ScaledPageImage loaded = PageDecoder().load(dir / "p.png", {800, 600});
        EXPECT_FALSE(loaded.image) << c.name;
        EXPECT_EQ(loaded.failure.kind, PictureFailure::Kind::too_large) << c.name << ": " << loaded.failure.text();
    }
}

TEST_F(PngSource, AnInterlacedPictureWithinTheBudgetStillLoads)
{
    PngPicture picture = rgba_picture(300, 200, [](int x, int y) { return Rgba{std::uint8_t(x), std::uint8_t(y), 7, 255}; });
    picture.format.interlaced = true;
    save_png(picture, dir / "p.png");
    const ScaledPageImage loaded = PageDecoder().load(dir / "p.png", {150, 150});
    ASSERT_TRUE(loaded.image) << loaded.failure.text();
    // The box is square and the picture 3:2, so the width decides: 300 to 150 halves both sides.
    EXPECT_EQ(loaded.image->size(), QSize(150, 100));
}

// The passes before the last fill the even rows only, so only those are held; the last pass's odd
// rows go out as they come, each after the even row above it.
TEST_F(PngSource, AnInterlacedPictureHoldsItsEvenRowsOnlyAndStreamsThePlainPicturesRows)
{
    // The odd height ends the picture on an even row, 2000, with no odd row after it.
    PngPicture picture
        = rgba_picture(3000, 2001, [](int x, int y) { return Rgba{std::uint8_t(x), std::uint8_t(y), std::uint8_t(x ^ y), 255}; });
    save_png(picture, dir / "plain.png");
    picture.format.interlaced = true;
    save_png(picture, dir / "interlaced.png");
    const std::vector<std::uint8_t> plain = streamed_rows(dir / "plain.png");
    OpenedPng png = open_png(dir / "interlaced.png");
    ASSERT_TRUE(png.decoder) << png.failure.text();
    const std::size_t row_bytes = 3000 * 4;
    std::size_t rows = 0, differing = 0;
    const PeakMemory peak;
    const PictureFailure failure = png.decoder->for_each_row([&](const std::uint8_t* row) {
        // Rows are compared as they arrive, since collecting them would add a whole picture to the
        // measured peak. The bound keeps memcmp inside plain if too many rows come; the row count
        // then fails the test.
        differing += rows * row_bytes < plain.size() && std::memcmp(row, plain.data() + rows * row_bytes, row_bytes) != 0;
        ++rows;
    });
    ASSERT_FALSE(failure) << failure.text();
    EXPECT_EQ(rows, 2001u);
    EXPECT_EQ(differing, 0u);
    // 3000 × 2001 × 4 bytes is 22 whole MiB, so the limit below is 16. The 1001 even rows take
    // about 11.5 MiB, which fits; the whole picture would not.
    const long whole_mib = long(plain.size() >> 20);
    if (PEAK_IS_THE_PAGES) {
        EXPECT_LT(peak.growth_mib(), whole_mib * 3 / 4) << "the whole picture is " << whole_mib << " MiB";
    }
}

TEST_F(PngSource, AChunkClaimingMoreThanTheFileFailsAtOnce)
{
    // left(24) keeps the length, the type and the 16 data bytes, and cuts off the CRC.
    QByteArray png = png_head(4, 3, 8, 6, false) + png_chunk("tEXt", "0123456789abcdef").left(24);
    // The tEXt length field is at 33, after the 8-byte signature and the 25-byte IHDR chunk. The
    // explicit size 4 is needed because the literal contains zero bytes.
    png.replace(33, 4, QByteArray("\x40\x00\x00\x00", 4));
    write_file(dir / "p.png", png);
    EXPECT_EQ(PageDecoder().load(dir / "p.png", {50, 50}).failure.kind, PictureFailure::Kind::truncated);
}

// Each chunk would inflate to 64 MiB; the decoder never sees them.
TEST_F(PngSource, CompressedTextIsNeverInflated)
{
    // qCompress puts a 4-byte length before the zlib stream; mid(4) removes it, as a zTXt chunk
    // holds the bare stream.
    const QByteArray zeros = qCompress(QByteArray(64 << 20, '\0'), 9).mid(4);
    const QByteArray text = png_chunk("zTXt", QByteArray("Comment\0\0", 9) + zeros);
    const auto red = [](int, int) { return Rgba{200, 0, 0, 255}; };
    save_png(rgba_picture(40, 30, red), dir / "plain.png");
    write_file(dir / "p.png", with_chunks_after_header(read_bytes(dir / "plain.png"), text + text + text));
    // Building the chunks took a 64 MiB buffer of zeros, so the peak is reset only now; otherwise
    // that old peak could hide what the load uses.
    reset_peak_memory();
    const long before = peak_resident_mib();
    const ScaledPageImage loaded = PageDecoder().load(dir / "p.png", {20, 20});
    ASSERT_TRUE(loaded.image) << loaded.failure.text();
    EXPECT_EQ(loaded.image->pixel(3, 3), qRgb(200, 0, 0));
    // The limit is half of what a single inflated chunk would take.
    EXPECT_LT(peak_resident_mib() - before, 32);
}
