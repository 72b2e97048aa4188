/*
 * Checks the PageFit::halves fit, where the scale is chosen so that half a page, not the whole,
 * fits the box. The first test works on sizes alone, comparing fitted_size() with
 * part_fitted_scale() and part_rect(). The second loads real pixels and compares the halves fit
 * with a plain load of the same size and with each half loaded as a region.
 */
#include "viewer/pictures/fitted_size.h"
#include "viewer/pictures/page_image.h"
#include "viewer/pictures/zoomed_size.h"

#include "tests/support/png_fixtures.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

Rgba striped(int x, int y)
{
    // The step at x = 30 lies beside the middle of the 61-pixel page, where a half cut too early
    // would show different pixels.
    return {std::uint8_t(x * 11 + y), std::uint8_t(x < 30 ? 40 : 210), std::uint8_t((x * y) % 251), 255};
}

QImage pixels_of(const ScaledPageImage& loaded)
{
    // Does not end the test on a failed load; the null image returned then fails the comparison
    // that follows.
    EXPECT_TRUE(loaded.image.has_value()) << loaded.failure.text();
    return loaded.image ? premultiplied_pixels(*loaded.image) : QImage();
}

}  // namespace

TEST(PageHalvesPicture, EachHalfFitsTheBoxAndTheLimitingSideTouchesIt)
{
    // Half of 4000 × 2800 is 2000 × 2800: in 963 × 674 its height limits the scale, in 800 × 1700
    // its width does, at 0.4.
    const struct {
        QSize page;
        QSize box;
    } cases[] = {{{4000, 2800}, {963, 674}}, {{4000, 2800}, {800, 1700}}, {{4001, 2799}, {1000, 1000}},
                 {{3, 2}, {1, 1}},           {{60, 40}, {500, 500}},      {{7, 5000}, {300, 200}}};
    for (const auto& c : cases) {
        const QSize whole = fitted_size(c.page, c.box, PageFit::halves);
        EXPECT_EQ(whole, zoomed_size(c.page, part_fitted_scale(c.page, PagePart::left_half, c.box)));
        for (const PagePart half : {PagePart::left_half, PagePart::right_half}) {
            const QSize shown = part_rect(whole, half).size();
            EXPECT_LE(shown.width(), std::max(1, c.box.width())) << c.page.width() << " in " << c.box.width();
            EXPECT_LE(shown.height(), std::max(1, c.box.height()));
        }
        const QSize wider = part_rect(whole, PagePart::right_half).size();
        // The first alternative allows for a page smaller than its box that is shown at its own
        // size, such as 60 × 40 in 500 × 500.
        EXPECT_TRUE(whole == c.page || wider.width() == c.box.width() || whole.height() == c.box.height())
            << c.page.width() << " × " << c.page.height() << " in " << c.box.width() << " × " << c.box.height();
    }
    EXPECT_EQ(fitted_size({4000, 2800}, {963, 674}, PageFit::whole), fitted_size({4000, 2800}, {963, 674}));
}

// The halves are cut from the whole page's own shrink, so the columns beside the middle read the
// other comic page as they do in the whole spread.
TEST(PageHalvesPicture, EachHalfIsTheWholePagesShrinkAtItsScaleCutOutBitForBit)
{
    const TempDir dir;
    // An odd width, so the page cannot be split into two equal halves of whole pixels.
    save_png(rgba_picture(61, 40, striped), dir / "p.png");
    PageDecoder decoder;
    const QSize box(17, 30);
    const QImage halves = pixels_of(decoder.load(dir / "p.png", box, true, {}, PageFit::halves));
    const double scale = part_fitted_scale({61, 40}, PagePart::left_half, box);
    ASSERT_EQ(halves.size(), zoomed_size({61, 40}, scale));
    EXPECT_EQ(halves, pixels_of(decoder.load(dir / "p.png", halves.size())));
    for (const PagePart half : {PagePart::left_half, PagePart::right_half}) {
        const QRect cut = part_rect(halves.size(), half);
        EXPECT_EQ(pixels_of(decoder.load_region(dir / "p.png", scale, cut)), halves.copy(cut));
    }
    // The two full loads and the two regions all came from a single decode.
    EXPECT_EQ(decoder.decode_count(), 1u);
    // A new decoder has nothing kept, so this load has to read the file.
    PageDecoder cold;
    EXPECT_EQ(pixels_of(cold.load(dir / "p.png", box, false, {}, PageFit::halves)), halves)
        << "as the page decodes, as from the page kept";
}
