/*
 * Checks the drawn icon at the sizes in use: its outline, its colours and the way it is enlarged.
 * icon_grid picks a small grid that divides the size evenly, and orvel_icon must show each pixel
 * of that grid as a square block. The grid sizes are tested by themselves first, because the block
 * test relies on them.
 */
#include "tools/orvel_icon.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct GridCase {
    int size;
    int grid;
};

class IconGridTest : public ::testing::TestWithParam<GridCase> {};

TEST_P(IconGridTest, IsTheLargestDivisorUpToTheMaximum)
{
    EXPECT_EQ(icon_grid(GetParam().size), GetParam().grid);
}

// The maximum is 32. 48 exceeds it and falls to its next divisor, 24; 33 gives 11; 37 is prime and
// leaves 1.
INSTANTIATE_TEST_SUITE_P(Sizes, IconGridTest,
                         ::testing::Values(GridCase{16, 16}, GridCase{20, 20}, GridCase{32, 32}, GridCase{48, 24},
                                           GridCase{64, 32}, GridCase{256, 32}, GridCase{33, 11}, GridCase{37, 1}));

class OrvelIconTest : public ::testing::TestWithParam<int> {};

// Counts fully opaque pixels; a partly transparent one at an edge counts as not opaque.
double opaque_share(const QImage& icon)
{
    int opaque = 0;
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x)
            opaque += qAlpha(icon.pixel(x, y)) == 255;
    return static_cast<double>(opaque) / (icon.width() * icon.height());
}

TEST_P(OrvelIconTest, IsATransparentSquareWithOrvelFillingMostOfIt)
{
    const int size = GetParam();
    const QImage icon = orvel_icon(size);
    ASSERT_EQ(icon.size(), QSize(size, size));
    ASSERT_TRUE(icon.hasAlphaChannel());
    // Just the top corners have to be clear; the bottom ones are not tested.
    for (QPoint corner : {QPoint(0, 0), QPoint(size - 1, 0)})
        EXPECT_EQ(qAlpha(icon.pixel(corner)), 0) << corner.x();
    EXPECT_EQ(qAlpha(icon.pixel(size / 2, size / 2)), 255);
    EXPECT_GT(opaque_share(icon), 0.5);
    EXPECT_LT(opaque_share(icon), 0.9);
}

// A smoothed enlargement would blend neighbouring grid pixels at every block's edge.
TEST_P(OrvelIconTest, EachGridPixelBecomesAUniformBlock)
{
    const int size = GetParam();
    // Exact because the grid divides the size: 48 / 24 gives blocks of 2, so columns 0 and 1 both
    // show grid column 0.
    const int block = size / icon_grid(size);
    const QImage icon = orvel_icon(size);
    // The icon drawn at the grid's own size, where a block is one pixel, serves as the pattern.
    const QImage grid = orvel_icon(icon_grid(size));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            ASSERT_EQ(icon.pixel(x, y), grid.pixel(x / block, y / block)) << x << "," << y;
}

// Unblended pixels of the eyes, hat, skin and beak: the face is drawn sharp, not smudged, even at 16.
TEST_P(OrvelIconTest, ShowsTheFaceInItsOwnColours)
{
    const QImage icon = orvel_icon(GetParam());
    const struct {
        const char* part;
        QRgb colour;
    } parts[] = {
        {"eye", qRgb(0xff, 0xff, 0xff)},
        {"hat", qRgb(0xd9, 0x46, 0x3b)},
        {"skin", qRgb(0x3f, 0xa7, 0xa0)},
        {"beak", qRgb(0xf0, 0x8a, 0x3c)},
    };
    for (const auto& part : parts) {
        bool found = false;
        for (int y = 0; y < icon.height() && !found; ++y)
            for (int x = 0; x < icon.width() && !found; ++x)
                found = icon.pixel(x, y) == part.colour;
        // The colours must match exactly, so a part whose pixels were all blended with their
        // neighbours counts as missing.
        EXPECT_TRUE(found) << part.part;
    }
}

INSTANTIATE_TEST_SUITE_P(InstalledSizes, OrvelIconTest, ::testing::Values(16, 32, 48, 64, 128, 256));

}  // namespace
