/*
 * Checks the arithmetic of zooming and then the geometry of a zoomed page in its window. A zoom is
 * an optional scale whose empty value means the fitted picture, so each function that changes it
 * also takes the fitted scale as its lower limit. A ZoomView holds the page size, the window size
 * and the origin, the page point at the window's top left; clamping, zooming about a point and
 * paging all work out a new origin from these.
 */
#include "viewer/rules/zoom_scale.h"
#include "viewer/rules/zoom_view.h"

#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

TEST(ZoomScale, FittedScaleIsTheLimitingSideAndNeverEnlarges)
{
    // The width would allow 963 / 4000 = 0.24075 and the height 674 / 2800 = 0.24071, so the
    // height decides by a hair.
    EXPECT_DOUBLE_EQ(fitted_scale({4000, 2800}, {963, 674}), 674.0 / 2800);
    EXPECT_DOUBLE_EQ(fitted_scale({4000, 1000}, {1000, 674}), 0.25);
    // Both sides would allow more than 1, about 2.2 and 1.53, but a small picture keeps its own
    // size.
    EXPECT_DOUBLE_EQ(fitted_scale({400, 300}, {880, 460}), 1.0);
}

TEST(ZoomScale, StepsStayBetweenTheFittedPictureAndEightPixelsAFilePixel)
{
    const double fitted = 0.25;
    // A step is a factor of 1.25: 0.25 × 1.25 = 0.3125, and further down 1.0 / 1.25 = 0.8.
    EXPECT_DOUBLE_EQ(zoomed_in(std::nullopt, fitted), 0.3125);
    EXPECT_EQ(zoomed_out(0.3125, fitted), std::nullopt) << "one step out of one step in is the fitted picture";
    EXPECT_EQ(zoomed_out(std::nullopt, fitted), std::nullopt);
    EXPECT_DOUBLE_EQ(*zoomed_out(1.0, fitted), 0.8);
    std::optional<double> zoom;
    // Forty steps from 0.25 would reach about 1,880 without a ceiling, so the loop must run into
    // it and stay there.
    for (int step = 0; step < 40; ++step)
        zoom = zoomed_in(zoom, fitted);
    EXPECT_DOUBLE_EQ(*zoom, MAX_ZOOM);
    for (int step = 0; step < 40 && zoom; ++step)
        zoom = zoomed_out(zoom, fitted);
    EXPECT_EQ(zoom, std::nullopt) << "stepping out always comes back to the fitted picture";
}

TEST(ZoomScale, AChosenScaleAtOrBelowTheFittedOneIsTheFittedPicture)
{
    EXPECT_EQ(zoom_to(1.0, 1.0), std::nullopt) << "a small page is already at 1:1";
    EXPECT_EQ(zoom_to(0.2, 0.25), std::nullopt);
    EXPECT_DOUBLE_EQ(*zoom_to(1.0, 0.25), 1.0);
    // The kept 0.3 lies below the 0.5 at which this page is fitted, so the fitted picture is
    // shown.
    EXPECT_EQ(shown_zoom(0.3, 0.5), std::nullopt) << "a zoom kept from a smaller page";
}

TEST(ZoomScale, TellsAScreenReaderTheZoom)
{
    EXPECT_EQ(zoom_description(std::nullopt), QStringLiteral("Fitted"));
    EXPECT_EQ(zoom_description(1.5), QStringLiteral("Zoom 150 %"));
    EXPECT_EQ(zoom_description(0.3125), QStringLiteral("Zoom 31 %"));
}

TEST(ZoomView, KeepsTheOriginWithinThePageAndCentresASmallerPage)
{
    // The origin may go from 0 to the page size less the window size, here 1000 and 700. Along a
    // side where the page is smaller, the origin is 0 and the spare room is halved: (700 - 500) /
    // 2 = 100, and (1000 - 801) / 2 gives 99, rounded down.
    const struct {
        ZoomView view;
        QPoint origin;
        QPoint position;
    } cases[] = {
        {{{2000, 1400}, {1000, 700}, {-50, 30}}, {0, 30}, {0, -30}},
        {{{2000, 1400}, {1000, 700}, {1500, 900}}, {1000, 700}, {-1000, -700}},
        {{{2000, 500}, {1000, 700}, {300, 300}}, {300, 0}, {-300, 100}},
        {{{801, 1400}, {1000, 700}, {300, 10}}, {0, 10}, {99, -10}},
    };
    for (const auto& c : cases) {
        const ZoomView clamped = c.view.clamped();
        EXPECT_EQ(clamped.origin, c.origin) << c.view.origin.x() << "," << c.view.origin.y();
        EXPECT_EQ(clamped.page_position(), c.position) << c.view.origin.x() << "," << c.view.origin.y();
    }
}

TEST(ZoomView, WantsWhatIsInSightAndAMarginWithinThePage)
{
    const ZoomView view{{4000, 2800}, {1000, 800}, {1000, 0}};
    EXPECT_EQ(view.visible(), QRect(1000, 0, 1000, 800));
    // The margin is an eighth of the window, 125 and 100 here, and is cut off at the page's edges:
    // nothing is added above 0, so the height is 800 + 100.
    EXPECT_EQ(view.wanted_region(), QRect(875, 0, 1250, 900));
    const ZoomView corner{{1200, 900}, {1000, 800}, {200, 100}};
    EXPECT_EQ(corner.wanted_region(), QRect(75, 0, 1125, 900));
}

TEST(ZoomView, ZoomingAboutAPointKeepsThePagePointUnderIt)
{
    const ZoomView view{{1000, 700}, {1000, 700}, {0, 0}};
    const QPointF at(250, 350);
    // The point (250, 350) of the page moves to (500, 700) at double size, so the origin must
    // become (250, 350) to keep it under the pointer.
    const ZoomView zoomed = zoomed_about(view, {2000, 1400}, at);
    EXPECT_EQ(zoomed.origin, QPoint(250, 350));
    // The page point under the pointer, in page fractions, is the same before and after.
    const QPointF before = (at - QPointF(view.page_position())) / 1000.0;
    const QPointF after = (at - QPointF(zoomed.page_position())) / 2000.0;
    EXPECT_NEAR(before.x(), after.x(), 1e-3);
    // Both y values were divided by a width above and are converted to fractions of the height
    // here. The tolerance leaves room for an origin in whole pixels.
    EXPECT_NEAR(before.y() * 1000 / 700, after.y() * 2000 / 1400, 1e-3);
    EXPECT_EQ(zoomed_about(zoomed, {1000, 700}, at).origin, QPoint(0, 0)) << "back to where it was";
}

TEST(ZoomView, ScreenfulsRunDownEachColumnThenToTheNextOnTheRight)
{
    ZoomView view{{2500, 1500}, {1000, 700}, {0, 0}};
    // The farthest origin is (1500, 800), so the second step down stops at 800, not 1400, and the
    // third column starts at 1500, not 2000.
    const QPoint expected[] = {{0, 700}, {0, 800}, {1000, 0}, {1000, 700}, {1000, 800}, {1500, 0}, {1500, 700}, {1500, 800}};
    for (const QPoint& next : expected) {
        const std::optional<QPoint> step = next_screenful(view);
        ASSERT_TRUE(step) << "before " << next.x() << "," << next.y();
        EXPECT_EQ(*step, next);
        view.origin = *step;
    }
    EXPECT_EQ(next_screenful(view), std::nullopt) << "the end of the page";
    EXPECT_EQ(end_of_page(view), QPoint(1500, 800));
    // Back a screenful at a time: up each column, then the bottom of the one to the left.
    const QPoint back[] = {{1500, 100}, {1500, 0}, {500, 800}, {500, 100}, {500, 0}, {0, 800}, {0, 100}, {0, 0}};
    // The way back stops at other places than the way forward: a full window left of 1500 is 500,
    // not 1000, and up from 800 is 100.
    for (const QPoint& previous : back) {
        view.origin = *previous_screenful(view);
        EXPECT_EQ(view.origin, previous);
    }
    EXPECT_EQ(previous_screenful(view), std::nullopt) << "the start of the page";
}

}  // namespace
