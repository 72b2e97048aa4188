#include "viewer/pictures/zoomed_region.h"

#include "tests/support/peak_memory.h"
#include "viewer/pictures/zoomed_size.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

// Its own binary, so that the peak memory measured is this case's alone. A 4000 × 2800 spread kept
// decoded, and a full-HD view with its margins for panning (2880 × 1620, 18 MiB) at each scale:
// the whole page at 8× would be 2.8 GB.
TEST(ZoomedRegionMemory, ARegionCostsItsOwnPixelsAndAFewRowsAtAnyScale)
{
    DecodedPicture page(QSize(4000, 2800), 4);
    for (int y = 0; y < 2800; ++y)
        std::fill_n(page.row(y), page.row_bytes(), std::uint8_t(y));
    const PeakMemory peak;
    for (const double scale : {8.0, 3.0, 1.0, 0.5}) {
        const QSize zoomed = zoomed_size(page.size, scale);
        const QSize view(std::min(2880, zoomed.width()), std::min(1620, zoomed.height()));
        const QRect region(QPoint((zoomed.width() - view.width()) / 2, (zoomed.height() - view.height()) / 2), view);
        const std::optional<QImage> made = zoomed_region(page, scale, region, 8);
        ASSERT_TRUE(made);
        EXPECT_EQ(made->size(), view);
    }
    RecordProperty("peak_growth_mib", int(peak.growth_mib()));
    std::cout << "peak memory growth: " << peak.growth_mib() << " MiB\n";
    if (PEAK_IS_THE_WORKS) {
        EXPECT_LT(peak.growth_mib(), 40);
    }
}
