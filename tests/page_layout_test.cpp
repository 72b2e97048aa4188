/*
 * Checks, from tables of sizes, how much room an image gets inside a content area and where it is
 * placed within that room.
 */
#include "viewer/page_layout.h"

#include <gtest/gtest.h>

namespace {

// Width and height lose 20, and left and right take 320 more off the width each: 900 − 20 − 640 =
// 240. Neither side drops below 50, so 600 − 660 and 69 − 20 = 49 both become 50.
TEST(ImageBox, TakesFixedAllowancesAndPaddingOffTheContentArea)
{
    const struct {
        QSize content;
        bool left;
        bool right;
        QSize box;
    } cases[] = {
        {{900, 480}, false, false, {880, 460}},
        {{900, 480}, true, false, {560, 460}},
        {{900, 480}, false, true, {560, 460}},
        {{900, 480}, true, true, {240, 460}},
        {{600, 480}, true, true, {50, 460}},
        {{50, 50}, false, false, {50, 50}},
        {{69, 71}, false, false, {50, 51}},
        {{71, 69}, false, false, {51, 50}},
        {{1920, 1000}, true, false, {1580, 980}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(image_box(c.content, c.left, c.right), c.box)
            << c.content.width() << "x" << c.content.height() << " left " << c.left << " right " << c.right;
    }
}

// Each axis is halved by itself and rounded down: (880 − 877) / 2 = 1. An image of 120 in a box of
// 50 starts at 0, not at −35.
TEST(ImageOffset, CentresFlooredAndNeverNegative)
{
    const struct {
        QSize box;
        QSize image;
        QPoint at;
    } cases[] = {
        {{880, 460}, {400, 300}, {240, 80}},
        {{880, 460}, {880, 440}, {0, 10}},
        {{880, 460}, {879, 460}, {0, 0}},
        {{880, 460}, {877, 457}, {1, 1}},
        {{880, 460}, {880, 460}, {0, 0}},
        {{50, 50}, {120, 80}, {0, 0}},
        {{50, 50}, {51, 49}, {0, 0}},
        {{50, 50}, {1, 1}, {24, 24}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(image_offset(c.box, c.image), c.at)
            << "box " << c.box.width() << "x" << c.box.height() << " image " << c.image.width() << "x"
            << c.image.height();
    }
}

}  // namespace
