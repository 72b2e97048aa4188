#include "viewer/pictures/page_image.h"

#include "tests/support/peak_memory.h"
#include "tests/support/png_fixtures.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <iostream>

// Its own binary, so that the peak memory measured is this case's alone. A page of 16-bit RGBA rows
// a million pixels wide: each row is 8 MB as filed, and a screen-wide shrink of it reads 3750
// source pixels for every output one.
TEST(WidePage, IsShownAndShownAgainAtAnotherSizeWithinItsMemory)
{
    const TempDir dir;
    const SamplePattern sample = [](std::uint32_t x, std::uint32_t y, int c) {
        const std::uint32_t per_channel[] = {x * 3, y * 500, x % 40000, 65535};
        return std::uint16_t(per_channel[c]);
    };
    save_png({{1000000, 11, 6, 16, false, {}, {}, {}}, sample}, dir / "wide.png", {1, true});
    const PeakMemory peak;
    PageDecoder decoder;
    // Decoded afresh and kept, then shrunk again from the kept picture by every thread at once.
    for (const QSize box : {QSize(1600, 900), QSize(2560, 1440)}) {
        const ScaledPageImage shown = decoder.load(dir / "wide.png", box);
        ASSERT_TRUE(shown.image) << shown.failure.text();
        EXPECT_EQ(shown.image->size(), QSize(box.width(), 1));
        EXPECT_EQ(qAlpha(shown.image->pixel(box.width() / 2, 0)), 255);
    }
    EXPECT_EQ(decoder.decode_count(), 1u);
    RecordProperty("peak_growth_mib", int(peak.growth_mib()));
    std::cout << "peak memory growth: " << peak.growth_mib() << " MiB\n";
    if (PEAK_IS_THE_WORKS) {
        EXPECT_LT(peak.growth_mib(), 150);
    }
}
