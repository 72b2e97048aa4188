/*
 * Checks the conversion of layout sizes and points to device pixels at whole and fractional
 * ratios, where each coordinate is multiplied and rounded by itself.
 */
#include "app/rules/device_pixels.h"

#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

TEST(DeviceSize, RoundsEachSideToTheNearestDevicePixel)
{
    // 901 * 1.5 is 1351.5 and goes up to 1352; 3 and 5 at 1.25 are 3.75 and 6.25, giving 4 and 6.
    const struct {
        QSize layout;
        qreal ratio;
        QSize device;
    } cases[] = {
        {{900, 520}, 1, {900, 520}},   {{901, 521}, 1.5, {1352, 782}}, {{900, 520}, 1.5, {1350, 780}},
        {{901, 521}, 2, {1802, 1042}}, {{3, 5}, 1.25, {4, 6}},         {{1, 1}, 1.75, {2, 2}},
        {{0, 16}, 1.5, {0, 24}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(device_size(c.layout, c.ratio), c.device) << c.layout.width() << "x" << c.layout.height() << " at " << c.ratio;
}

TEST(DevicePoint, RoundsHalvesUpLikeTheToolkit)
{
    // Halves go up, not away from zero: 117 * 1.5 = 175.5 gives 176, while -33 * 1.5 = -49.5 gives
    // -49 and not -50.
    const struct {
        QPoint layout;
        qreal ratio;
        QPoint device;
    } cases[] = {
        {{130, 80}, 1, {130, 80}}, {{117, 194}, 1.5, {176, 291}}, {{-33, 167}, 1.5, {-49, 251}},
        {{-50, 3}, 2, {-100, 6}},  {{1, 2}, 1.25, {1, 3}},        {{0, 0}, 1.5, {0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(device_point(c.layout, c.ratio), c.device) << c.layout.x() << "," << c.layout.y() << " at " << c.ratio;
}

}  // namespace
