/*
 * Loads a 20000 × 14000 page into a 1600 × 900 box and checks its size, its transparency and the
 * peak memory of the process.
 */
#include "viewer/pictures/page_image.h"

#include "tests/support/png_fixtures.h"
#include "tests/support/spread_fixture.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>

#include <sys/resource.h>

namespace {

// Linux gives ru_maxrss in KiB. It is a high-water mark that does not fall when memory is freed.
long peak_resident_mib()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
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
    ASSERT_TRUE(loaded.image) << loaded.failure.text();
    // Height limits the fit: 20000 × 900 / 14000 is 1285.7, rounded to 1286. Column 643 below is
    // therefore the middle.
    EXPECT_EQ(loaded.image->size(), QSize(1286, 900));
    const QImage shown = premultiplied_pixels(*loaded.image);
    EXPECT_EQ(qAlpha(shown.pixel(643, 450)), 0) << "the transparent gutter";
    EXPECT_EQ(qAlpha(shown.pixel(100, 450)), 255);
    const long peak = peak_resident_mib();
    RecordProperty("peak_resident_mib", int(peak));
    std::cout << "peak resident memory: " << peak << " MiB\n";
    // At four bytes a pixel the whole page would take about 1068 MiB, so holding it all decoded at
    // once would break this limit.
    EXPECT_LT(peak, 384);
}
