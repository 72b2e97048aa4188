/*
 * Compares zoomed_region with separately computed pixels, path by path. Up to scale 1 a region
 * must equal the shrink of the whole page cut to it; between 1 and 4 the whole page is held
 * against a floating-point Lanczos resize; from 4 on each output pixel must be the file pixel
 * under its centre. Pages come from varied_page, and REGIONS turns a zoomed size into rectangles,
 * so one table serves pages and scales alike. The last tests cover the image format, regions off
 * the page and stopping.
 */
#include "viewer/pictures/zoomed_region.h"

#include "tests/support/lanczos_reference.h"
#include "viewer/pictures/shrink/shrink.h"
#include "viewer/pictures/zoomed_size.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stop_token>
#include <string>

namespace {

// Every alpha level and colour edges, the last `channels` of four samples a pixel.
DecodedPicture varied_page(QSize size, int channels)
{
    // The casts to a byte wrap at 256. The third sample is a hard stripe, 0 for x from 0 to 6 and
    // 200 for 7 to 13, the kind of edge on which a filter shows a misplaced column.
    DecodedPicture page(size, channels);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const std::uint8_t pixel[] = {std::uint8_t(x * 5 + y), std::uint8_t(y * 3 % 256), std::uint8_t(x / 7 % 2 * 200),
                                          std::uint8_t((x + 2 * y) % 256)};
            // Skipping the first 4 - channels samples keeps the last ones: 3 channels leave out
            // only the first ramp, and 2 keep the stripe with the ramp after it as alpha.
            std::copy(pixel + 4 - channels, pixel + 4, page.row(y) + std::size_t(x) * std::size_t(channels));
        }
    return page;
}

// The premultiplied pixels, whichever of the two 32-bit formats holds them.
QImage pixels(const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32_Premultiplied); }

// The stop token passed as {} can never ask to stop, so the result is dereferenced unchecked. A
// region off the page still gives an image, a null one.
QImage zoomed(const DecodedPicture& page, double scale, QRect region, int threads = 1,
              const LanczosKernels& kernels = lanczos_kernels())
{
    return *zoomed_region(page, scale, region, threads, {}, kernels);
}

std::string described(QSize page, int channels, double scale, QRect region)
{
    return std::to_string(page.width()) + "x" + std::to_string(page.height()) + " of " + std::to_string(channels) +
           " channels at " + std::to_string(scale) + ", region " + std::to_string(region.x()) + "," +
           std::to_string(region.y()) + " " + std::to_string(region.width()) + "x" + std::to_string(region.height());
}

// The test on parts of regions takes the first two entries by index, one with alpha and one
// without, so new pages belong after them.
const struct PageCase {
    QSize size;
    int channels;
} PAGES[] = {{{37, 23}, 4}, {{64, 41}, 3}, {{50, 30}, 1}, {{29, 31}, 2}, {{203, 17}, 4},
             // Rows so wide that the whole shrink narrows them a stretch at a time, and a region does not.
             {{100000, 2}, 4}};

// Regions of the zoomed page: its corners and edges, a single pixel, odd sizes and places, and
// regions that reach past the page.
using RegionOf = QRect (*)(QSize zoomed);
// Corners counted back from the far edge may start before the page: on a page of 1 x 1, the third
// region is 3 x 6 from (-2, -5) and still holds the one pixel.
const RegionOf REGIONS[] = {
    [](QSize z) { return QRect(QPoint(), z); },
    [](QSize) { return QRect(0, 0, 5, 4); },
    [](QSize z) { return QRect(z.width() - 3, z.height() - 6, 3, 6); },
    [](QSize z) { return QRect(z.width() / 2, z.height() / 3, 1, 1); },
    [](QSize z) { return QRect(z.width() - 1, 0, 1, z.height()); },
    [](QSize z) { return QRect(3, 2, z.width() / 2 + 1, z.height() / 2 + 1); },
    [](QSize z) { return QRect(z.width() / 3 + 5, 1, 9, 2); },
    [](QSize z) { return QRect(z.width() / 3, z.height() / 2, z.width(), z.height()); },
    [](QSize) { return QRect(-4, 1, 9, 3); },
};

}  // namespace

TEST(ZoomedSize, RoundsEachSideToTheNearestPixelAndKeepsAtLeastOne)
{
    // Halves round up: 7 x 3 at 1.5 is 10.5 x 4.5 and becomes 11 x 5. At 0.1, 3 x 5 would round to
    // 0 in width, hence the least size of 1.
    const struct {
        QSize page;
        double scale;
        QSize zoomed;
    } cases[] = {
        {{4000, 2800}, 0.3, {1200, 840}}, {{4000, 2800}, 8.0, {32000, 22400}}, {{7, 3}, 1.5, {11, 5}},
        {{3, 5}, 0.1, {1, 1}},            {{1, 1}, 1.0, {1, 1}},                {{999, 333}, 0.5, {500, 167}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zoomed_size(c.page, c.scale), c.zoomed) << c.page.width() << "x" << c.page.height() << " at " << c.scale;
}

TEST(ZoomedRegion, UpToTheFilesOwnSizeIsTheWholeShrinkCutToTheRegionBitForBit)
{
    for (const PageCase& c : PAGES) {
        const DecodedPicture page = varied_page(c.size, c.channels);
        // At 0.01 the small pages shrink to a pixel or two a side, where a kernel spans the whole
        // page and some regions fall outside it.
        for (const double scale : {0.3, 0.5, 0.77, 1.0, 0.01})
            for (const LanczosKernels* kernels : runnable_lanczos_kernels()) {
                const QSize whole = zoomed_size(c.size, scale);
                // Made with the same kernels as the region below, since equality to the bit is
                // asked within one set of kernels and not between two. It does not depend on the
                // region or the threads, so it is made once for them all.
                const QImage shrunk = *shrunk_in_bands(c.size, c.channels, whole, [&](int y) { return page.row(y); }, 1, {},
                                                       *kernels);
                for (const RegionOf region_of : REGIONS) {
                    const QRect region = region_of(whole);
                    // A region is clipped to the page, not padded: 9 x 3 from (-4, 1) on the page
                    // of 64 x 41 at scale 1 gives the 5 x 3 pixels from (0, 1).
                    const QRect cut = region & QRect(QPoint(), whole);
                    for (const int threads : {1, 3, 8}) {
                        const QImage made = zoomed(page, scale, region, threads, *kernels);
                        // A page a pixel wide leaves some regions nothing of it.
                        ASSERT_EQ(made.isNull(), cut.isEmpty()) << described(c.size, c.channels, scale, region);
                        // An empty intersection is a null QRect, for which QImage::copy would give
                        // the whole image.
                        if (cut.isEmpty())
                            continue;
                        ASSERT_EQ(made.size(), cut.size()) << described(c.size, c.channels, scale, region);
                        EXPECT_EQ(pixels(made), pixels(shrunk.copy(cut)))
                            << described(c.size, c.channels, scale, region) << " on " << threads << " threads, "
                            << kernels->name;
                        // One and three channels carry no alpha, so the format is certain. With
                        // two or four it depends on the pixels in the region, so it is left open
                        // here.
                        if (c.channels % 2 == 1) {
                            EXPECT_EQ(made.format(), QImage::Format_RGB32);
                        }
                    }
                }
            }
    }
}

// Whatever the path, a region holds the pixels a larger one holds in its place: the squares and
// the interpolation meet at a region's edges without a gap or a column twice.
TEST(ZoomedRegion, APartOfARegionHasThePixelsOfTheRegionAtEveryScaleOnAnyNumberOfThreads)
{
    // At the smallest scale the smaller page is still 17 x 10, so every region keeps some pixels
    // and copy() below never gets a null rectangle.
    for (const PageCase& c : {PAGES[0], PAGES[1]}) {
        const DecodedPicture page = varied_page(c.size, c.channels);
        // Scales on both sides of each change of path: shrinking up to 1.0, interpolating from 1.3
        // to 3.7, squares from 4.0.
        for (const double scale : {0.45, 1.0, 1.3, 2.0, 3.7, 4.0, 5.5, 8.0}) {
            const QSize whole = zoomed_size(c.size, scale);
            const QImage all = pixels(zoomed(page, scale, QRect(QPoint(), whole)));
            for (const RegionOf region_of : REGIONS) {
                const QRect region = region_of(whole);
                for (const int threads : {1, 2, 5, 8})
                    EXPECT_EQ(pixels(zoomed(page, scale, region, threads)), all.copy(region & all.rect()))
                        << described(c.size, c.channels, scale, region) << " on " << threads << " threads";
            }
        }
    }
}

TEST(ZoomedRegion, EnlargingInterpolatesWithTheKernelsOwnWidth)
{
    const QSize size(23, 17);
    const DecodedPicture page = varied_page(size, 3);
    FloatPicture source{size.width(), size.height(), {}};
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const std::uint8_t* p = page.row(y) + 3 * x;
            // The page stores red first, while a 32-bit QImage pixel has blue in its lowest byte.
            // Reversing the order here lets the same index ch serve the reference and the scan
            // line on a little-endian machine.
            source.pixels.push_back({double(p[2]), double(p[1]), double(p[0]), 255.0});
        }
    // All below 4, from where squares replace the interpolation.
    for (const double scale : {1.5, 2.0, 3.3}) {
        const QSize whole = zoomed_size(size, scale);
        const FloatPicture expected = lanczos3_resized(source, whole.width(), whole.height());
        const QImage made = zoomed(page, scale, QRect(QPoint(), whole), 4);
        for (int y = 0; y < whole.height(); ++y)
            for (int x = 0; x < whole.width(); ++x) {
                const std::uint8_t* got = made.constScanLine(y) + 4 * x;
                // Lanczos overshoots at hard edges, so the reference is clamped to a byte's range
                // first. The tolerance of 1 allows for rounding in the byte-sized result.
                for (int ch = 0; ch < 3; ++ch)
                    ASSERT_NEAR(got[ch], std::clamp(std::round(expected.at(x, y)[ch]), 0.0, 255.0), 1.0)
                        << "at " << scale << ", pixel " << x << "," << y << " channel " << ch;
            }
    }
}

// Each output shows the file pixel under its centre, in the colour it has 1:1.
TEST(ZoomedRegion, FromFourTimesOnEachFilePixelIsASharpSquare)
{
    const QSize size(13, 7);
    for (const int channels : {1, 2, 3, 4}) {
        const DecodedPicture page = varied_page(size, channels);
        const QImage one_to_one = pixels(zoomed(page, 1.0, QRect(QPoint(), size)));
        for (const double scale : {4.0, 5.5, 8.0}) {
            const QSize whole = zoomed_size(size, scale);
            const QImage made = pixels(zoomed(page, scale, QRect(QPoint(), whole), 3));
            for (int y = 0; y < whole.height(); ++y)
                for (int x = 0; x < whole.width(); ++x) {
                    // The centre x + 1/2 scaled back to the file, in whole numbers. With 13 pixels
                    // made 52 wide, x = 3 gives 91 / 104 = 0 and x = 4 gives 117 / 104 = 1. The
                    // rounded size counts, not the scale: at 5.5 the width is 72, not 71.5.
                    const int sx = int((2 * x + 1) * size.width() / (2 * whole.width()));
                    const int sy = int((2 * y + 1) * size.height() / (2 * whole.height()));
                    ASSERT_EQ(made.pixel(x, y), one_to_one.pixel(sx, sy))
                        << channels << " channels at " << scale << ", pixel " << x << "," << y;
                }
        }
    }
}

TEST(ZoomedRegion, AnOpaqueRegionOfAPageWithTransparencyElsewhereIsOpaque)
{
    DecodedPicture page(QSize(400, 30), 4);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 400; ++x) {
            std::uint8_t* p = page.row(y) + 4 * x;
            p[0] = std::uint8_t(x), p[1] = std::uint8_t(y), p[2] = 90, p[3] = x < 50 ? 0 : 255;
        }
    // At 2.0 the transparent columns 0 to 49 fill 0 to 99 of the zoomed page. This region starts
    // at file column 250, far beyond a kernel's reach of them; the next one includes them.
    EXPECT_EQ(zoomed(page, 2.0, QRect(500, 0, 200, 60)).format(), QImage::Format_RGB32);
    EXPECT_EQ(zoomed(page, 2.0, QRect(0, 0, 200, 60)).format(), QImage::Format_ARGB32_Premultiplied);
}

TEST(ZoomedRegion, ARegionOutsideThePageGivesANullImageAndAStopGivesNone)
{
    const DecodedPicture page = varied_page({20, 10}, 3);
    // The page is 40 wide at 2.0, so x = 40 is the first column past it; the next region ends at
    // -1, just before the page.
    EXPECT_TRUE(zoomed(page, 2.0, QRect(40, 0, 10, 10)).isNull());
    EXPECT_TRUE(zoomed(page, 0.5, QRect(-10, -10, 10, 10)).isNull());
    std::stop_source stop;
    // Requested before the call, so the outcome does not hang on timing. No value means stopped,
    // unlike the null image above, which is a finished answer.
    stop.request_stop();
    for (const int threads : {1, 4})
        EXPECT_FALSE(zoomed_region(page, 3.0, QRect(0, 0, 60, 30), threads, stop.get_token()));
}
