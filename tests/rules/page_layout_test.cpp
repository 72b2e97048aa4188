/*
 * Checks the arithmetic that places a page picture: the box left for it in the content area, its
 * offset inside that box, and its size in device pixels. Each test is a table of inputs and exact
 * results, with rows chosen around the limits where rounding, the smallest box or an oversized
 * picture matters.
 */
#include "viewer/rules/page_layout.h"

#include "app/rules/device_pixels.h"

#include "tests/support/qt_printers.h"
#include "viewer/pictures/fitted_size.h"

#include <gtest/gtest.h>

namespace {

TEST(ImageBox, TakesFixedAllowancesAndPaddingOffTheContentArea)
{
    // Padding takes 20 off each dimension and each side text another 320 off the width: 900
    // becomes 880, 560 with one text and 240 with two. No dimension falls below 50, so 600 with
    // two texts, which would come to -60, gives 50, and 69 gives 50 where 71 gives 51.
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

struct OffsetCase {
    QSize box;
    QSize image;
    QPoint at;
};

// The offset is half the space left over, rounded down: (880 - 400) / 2 = 240, and 3 spare pixels
// give 1. A picture larger than its box would get a negative offset and is held at 0.
const OffsetCase whole_pixel_offsets[] = {
    {{880, 460}, {400, 300}, {240, 80}},
    {{880, 460}, {880, 440}, {0, 10}},
    {{880, 460}, {879, 460}, {0, 0}},
    {{880, 460}, {877, 457}, {1, 1}},
    {{880, 460}, {880, 460}, {0, 0}},
    {{50, 50}, {120, 80}, {0, 0}},
    {{50, 50}, {51, 49}, {0, 0}},
    {{50, 50}, {1, 1}, {24, 24}},
};

TEST(ImageOffset, CentresFlooredAndNeverNegative)
{
    for (const OffsetCase& c : whole_pixel_offsets) {
        EXPECT_EQ(image_offset(c.box, c.image), c.at)
            << "box " << c.box.width() << "x" << c.box.height() << " image " << c.image.width() << "x"
            << c.image.height();
    }
}

TEST(ImageOffset, FloorsForImagesOfFractionalLayoutSize)
{
    // The halves are taken before rounding: (880 - 266.67) / 2 = 306.67 gives 306, and (460 -
    // 66.67) / 2 = 196.67 gives 196.
    const struct {
        QSizeF image;
        QPoint at;
    } cases[] = {
        {{266.67, 200}, {306, 130}}, {{200.5, 150.5}, {339, 154}}, {{879.5, 459.5}, {0, 0}}, {{1000, 66.67}, {0, 196}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(image_offset({880, 460}, c.image), c.at) << c.image.width() << "x" << c.image.height();
}

// A page is shrunk straight to its box's size in device pixels.
TEST(DeviceFittedSize, FitsThePictureToTheBoxInDevicePixels)
{
    // At ratio 1.5 the 880 × 460 box is 1320 × 690 device pixels, so a 2000 × 1000 picture becomes
    // 1320 × 660. A picture that already fits is not enlarged, and a box side of 499.5 counts as
    // 500.
    const struct {
        QSize picture;
        QSize box;
        qreal ratio;
        QSize fitted;
    } cases[] = {
        {{2000, 1000}, {880, 460}, 1, {880, 440}},   {{2000, 1000}, {880, 460}, 1.5, {1320, 660}},
        {{2000, 1000}, {880, 460}, 2, {1760, 880}},  {{400, 300}, {880, 460}, 1.5, {400, 300}},
        {{1000, 1000}, {333, 333}, 1.5, {500, 500}}, {{1000, 3000}, {880, 460}, 1.25, {192, 575}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fitted_size(c.picture, device_size(c.box, c.ratio)), c.fitted)
            << c.picture.width() << "x" << c.picture.height() << " at " << c.ratio;
    }
}

}  // namespace
