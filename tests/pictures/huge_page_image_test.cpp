#include "viewer/pictures/page_image.h"

#include "tests/support/png_fixtures.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>

#include <sys/resource.h>

namespace {

long peak_resident_mib()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// Panels of flat colour with ink lines and a transparent gutter, written row by row: a whole row
// at a time, as the fixture has billions of samples.
void write_huge_spread(const std::filesystem::path& file, std::uint32_t width, std::uint32_t height)
{
    const PngFormat format{width, height, 6, 8, false, {}, {}, {}};
    write_png(file, format, [&](std::uint32_t y, std::uint8_t* row) {
        for (std::uint32_t x = 0; x < width; ++x, row += 4) {
            const bool ink = x % 701 < 6 || y % 503 < 6;
            row[0] = ink ? 0 : std::uint8_t(x / 37);
            row[1] = ink ? 0 : std::uint8_t(y / 29);
            row[2] = ink ? 0 : std::uint8_t((x + y) / 97);
            row[3] = x + 2000 > width / 2 && x < width / 2 + 2000 ? 0 : 255;
        }
    }, {1, true});
}

}  // namespace

// Its own binary, so that the peak memory measured is this case's alone.
TEST(HugePageImage, IsShownShrunkWithPeakMemoryUnderAGigabyte)
{
    const TempDir dir;
    write_huge_spread(dir / "huge.png", 20000, 14000);
    const auto start = std::chrono::steady_clock::now();
    const ScaledPageImage loaded = PageDecoder().load(dir / "huge.png", {1600, 900});
    const std::chrono::duration<double> load_time = std::chrono::steady_clock::now() - start;
    std::cout << "load time: " << load_time.count() << " s\n";
    ASSERT_TRUE(loaded.image) << loaded.error.toStdString();
    EXPECT_EQ(loaded.image->size(), QSize(1286, 900));
    const QImage shown = premultiplied_pixels(*loaded.image);
    EXPECT_EQ(qAlpha(shown.pixel(643, 450)), 0) << "the transparent gutter";
    EXPECT_EQ(qAlpha(shown.pixel(100, 450)), 255);
    const long peak = peak_resident_mib();
    RecordProperty("peak_resident_mib", int(peak));
    std::cout << "peak resident memory: " << peak << " MiB\n";
    EXPECT_LT(peak, 384);
}
