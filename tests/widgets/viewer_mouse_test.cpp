/*
 * Checks the wheel, the side buttons and the double-click on the viewer screen, along with F11 and
 * Escape for fullscreen. Wheel cases start on page 1 of 4, which leaves room to turn either way,
 * and compare the page index after a series of wheel events.
 */
#include "tests/widgets/viewer_input_fixture.h"
#include "viewer/pictures/picture_pipeline.h"

#include <QTest>

namespace {

TEST_F(ViewerInput, OneWheelNotchOverThePageTurnsOnePage)
{
    // Angles add up until they make a notch of 120. -40 and -70 give -110, which turns nothing;
    // three times -60 gives -180, one page with half a notch over; -100, 100, -100 runs through
    // -100, 0, -100 and stays short of a notch.
    const struct {
        const char* what;
        std::vector<int> angles;  // negative: towards the reader
        int to;
    } cases[] = {
        {"a notch down", {-120}, 2},
        {"a notch up", {120}, 0},
        {"a notch in touchpad pieces", {-40, -40, -40}, 2},
        {"less than a notch", {-40, -70}, 1},
        {"a notch and a half, one page", {-60, -60, -60}, 2},
        {"wavering", {-100, 100, -100}, 1},
        {"two notches", {-120, -120}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A case must start with no rotation left over. The 110 from "less than a notch" would
        // bring the next case to 290, which is two notches and a page too many.
        use_picture_loader({});
        app().show();
        activate(&app());
        open_at(1);
        for (const int angle : c.angles)
            wheel(app().canvas->viewport(), angle);
        EXPECT_EQ(app().page_index, c.to);
    }
}

TEST_F(ViewerInput, TheMouseSideButtonsTurnBackAndForwardAnywhereOnTheViewerScreen)
{
    open_at(1);
    // The three clicks go to different widgets, the page, the label and a button, because a child
    // that kept the click to itself would stop the turn.
    side_button(app().canvas->viewport(), Qt::ForwardButton);
    EXPECT_EQ(app().page_index, 2);
    side_button(app().page_label, Qt::BackButton);
    EXPECT_EQ(app().page_index, 1);
    side_button(app().prev_btn, Qt::BackButton);
    EXPECT_EQ(app().page_index, 0);
}

TEST_F(ViewerInput, F11AndADoubleClickOnThePageToggleFullscreenAndEscapeLeavesItOnlyOnTheMenu)
{
    // Nothing has been opened yet, so the menu is on screen.
    key(Qt::Key_Escape);
    EXPECT_FALSE(app().isFullScreen()) << "Escape on the menu in a window changes nothing";
    EXPECT_TRUE(laid_out(app().menu_frame));
    key(Qt::Key_F11);
    EXPECT_TRUE(app().isFullScreen()) << "F11 on the menu";
    key(Qt::Key_F11);
    EXPECT_FALSE(app().isFullScreen());

    open_at(1);
    QTest::mouseDClick(app().canvas->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(app().isFullScreen()) << "a double-click on the page";
    // The two presses of a double-click must not turn the page.
    EXPECT_EQ(app().page_index, 1);
    QWidget* top_bar = app().findChild<QFrame*>(QStringLiteral("top_bar"));
    EXPECT_TRUE(top_bar->isVisible()) << "the top bar stays";
    // Leaving fullscreen from the viewer takes two presses of Escape: this one goes to the menu,
    // the next one leaves fullscreen.
    key(Qt::Key_Escape);
    EXPECT_TRUE(laid_out(app().menu_frame));
    EXPECT_TRUE(app().isFullScreen()) << "Escape in the viewer goes back to the menu, still fullscreen";
    key(Qt::Key_Escape);
    EXPECT_FALSE(app().isFullScreen()) << "Escape on the menu leaves fullscreen";
    EXPECT_TRUE(laid_out(app().menu_frame));
    open_at(0);
    // The window is no longer fullscreen here, so the first double-click turns it on and the
    // second turns it off.
    QTest::mouseDClick(app().canvas->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseDClick(app().canvas->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(app().isFullScreen()) << "a second double-click";
}

}  // namespace
