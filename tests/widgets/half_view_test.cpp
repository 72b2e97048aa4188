/*
 * Drives the viewer with key, wheel and mouse events and checks the view that shows a spread one
 * half at a time, switched on and off with S. The tests share a class that works out the expected
 * size of a half with the viewer's own scaling functions and reads the colour on screen to tell
 * left from right. Expected sizes are compared in device pixels, so they hold at other screen
 * scalings too. Two tests look at the screen before they call settle(), to see what is shown
 * before pending work is done.
 */
#include "tests/widgets/page_zoom_fixture.h"

#include "viewer/pictures/zoomed_size.h"

#include <QLabel>
#include <QPushButton>

namespace {

class HalfView : public PageZoom {
protected:
    qreal ratio() { return app().canvas->devicePixelRatioF(); }
    QSizeF box() { return app().canvas->scene()->sceneRect().size(); }
    // Logical to device pixels: at a ratio of 1.5, 200 × 100 becomes 300 × 150.
    QSizeF device(QSizeF size) { return size * ratio(); }
    // The scale that fits a half of the fixture's spreads to the box, and the half's size there.
    double half_scale() { return part_fitted_scale(kPage, PagePart::left_half, device(box()).toSize()); }
    // Measured on the left half but compared with the right one too, so both halves must come out
    // equally large.
    QSizeF half() { return QSizeF(part_rect(zoomed_size(kPage, half_scale()), PagePart::left_half).size()); }
    QString label() { return app().page_label->text(); }
    // The colour of the picture drawn lowest, at its middle.
    QColor shown_colour()
    {
        // Ascending order starts at the bottom of the stack, so pictures laid over the page do not
        // count. A scene without a picture gives an invalid colour, which equals neither expected
        // one.
        for (QGraphicsItem* item : app().canvas->scene()->items(Qt::AscendingOrder))
            if (auto* pixmap = qgraphicsitem_cast<QGraphicsPixmapItem*>(item)) {
                const QImage image = pixmap->pixmap().toImage();
                return image.pixelColor(image.width() / 2, image.height() / 2);
            }
        return {};
    }
    void middle_click(QPoint at)
    {
        // Settled after the press as well, so that what the press sets off is done before the
        // button goes up.
        QTest::mousePress(viewport(), Qt::MiddleButton, {}, at);
        settle();
        QTest::mouseRelease(viewport(), Qt::MiddleButton, {}, at);
        settle();
    }
};

// The index counts from 0 and the label from 1: index 2 gives "Page 3/3".
QString page_text(int index) { return QStringLiteral("Orvel 1 — Page %1/3").arg(index + 1); }

TEST_F(HalfView, SShowsOneHalfAtATimeThePageKeysStepThroughThemAndSBringsTheSpreadBack)
{
    key(Qt::Key_S);
    EXPECT_EQ(zoom(), QStringLiteral("Left page, Fitted"));
    EXPECT_EQ(label(), page_text(0)) << "the label keeps the spread's text";
    EXPECT_EQ(device(page_rect().size()), half()) << "the half alone fitted to the box";
    EXPECT_EQ(shown_colour(), kFittedRed);
    EXPECT_FALSE(app().prev_btn->isEnabled());
    const QString left = QStringLiteral("Left page, Fitted"), right = QStringLiteral("Right page, Fitted");
    // Each step starts where the one before ended. Going back enters a spread at its right half
    // (page 1 left to page 0 right), going on enters it at its left. The second Left in a row on
    // page 0 and the Right on page 2 check that both ends hold; End goes to the last right half,
    // Home to the first left one.
    const struct {
        Qt::Key key;
        int index;
        QString description;
    } steps[] = {
        {Qt::Key_Right, 0, right},  {Qt::Key_Right, 1, left},   {Qt::Key_Left, 0, right},
        {Qt::Key_Left, 0, left},    {Qt::Key_Left, 0, left},    {Qt::Key_End, 2, right},
        {Qt::Key_PageUp, 2, left},  {Qt::Key_PageUp, 1, right}, {Qt::Key_PageDown, 2, left},
        {Qt::Key_PageDown, 2, right}, {Qt::Key_Right, 2, right}, {Qt::Key_Home, 0, left},
    };
    for (const auto& step : steps) {
        key(step.key);
        const std::string after = "after " + QKeySequence(step.key).toString().toStdString();
        EXPECT_EQ(app().page_index, step.index) << after;
        EXPECT_EQ(zoom(), step.description) << after;
        EXPECT_EQ(label(), page_text(step.index)) << after;
        EXPECT_EQ(shown_colour(), step.description == left ? kFittedRed : kRightGreen) << after;
        EXPECT_EQ(device(page_rect().size()), half()) << after;
    }
    // Home left the view on the first left half, where there is something ahead but nothing
    // behind.
    EXPECT_TRUE(app().next_btn->isEnabled());
    wheel(QPointF(300, 200), -1, Qt::NoModifier);
    EXPECT_EQ(zoom(), right) << "a notch towards the reader: on by a half";
    QTest::mouseClick(viewport(), Qt::BackButton);
    settle();
    EXPECT_EQ(zoom(), left) << "the back button: back by a half";
    EXPECT_TRUE(app().prev_btn->isEnabled() == false);
    // Steps to the right half first, so that S has to return to the whole of page 0 and not go on
    // to page 1.
    key(Qt::Key_Right);
    key(Qt::Key_S);
    EXPECT_EQ(zoom(), QStringLiteral("Fitted"));
    EXPECT_EQ(app().page_index, 0) << "the whole spread of the page shown";
    EXPECT_NEAR(page_rect().width(), box().width(), 1);
    key(Qt::Key_Right);
    EXPECT_EQ(app().page_index, 1) << "whole spreads step a page at a time again";
}

TEST_F(HalfView, EachHalfShowsTheTextPanelOfItsOwnSide)
{
    write_file(episode("Orvel 1") / "1-1.txt", "left words");
    write_file(episode("Orvel 1") / "1-2.txt", "right words");
    // The page is drawn again to take in the two text files just written.
    app()._render_current_page();
    settle();
    ASSERT_FALSE(app().left_frame->isHidden());
    ASSERT_FALSE(app().right_frame->isHidden());
    key(Qt::Key_S);
    EXPECT_FALSE(app().left_frame->isHidden());
    EXPECT_TRUE(app().right_frame->isHidden()) << "the left half: the left panel only";
    key(Qt::Key_Right);
    EXPECT_TRUE(app().left_frame->isHidden());
    EXPECT_FALSE(app().right_frame->isHidden()) << "the right half: the right panel only";
    EXPECT_EQ(zoom(), QStringLiteral("Right page, Fitted"));
    key(Qt::Key_S);
    EXPECT_FALSE(app().left_frame->isHidden());
    EXPECT_FALSE(app().right_frame->isHidden());
}

TEST_F(HalfView, ZoomPanAndTheLensWorkWithinTheHalfShown)
{
    key(Qt::Key_S);
    key(Qt::Key_Right);
    middle_click(page_rect().center().toPoint());
    // The lens magnifies three times over the fitted half, not over the fitted spread.
    const double lens_scale = half_scale() * 3;
    const PictureJob lens = zoomed_jobs().back();
    EXPECT_NEAR(lens.key.scale, lens_scale, 1e-9);
    // Regions are given in coordinates of the whole spread at the job's scale, so the right half
    // begins at half the scaled width.
    const QRect right_at_lens = part_rect(zoomed_size(kPage, lens_scale), PagePart::right_half);
    EXPECT_TRUE(right_at_lens.contains(lens.key.region)) << "the lens looks at the right half";

    key(Qt::Key_1);
    EXPECT_EQ(zoom(), QStringLiteral("Right page, Zoom 100 %"));
    EXPECT_EQ(device(page_rect().size()), QSizeF(1000, 1000)) << "the half at 1:1";
    const PictureJob region = zoomed_jobs().back();
    EXPECT_EQ(region.key.scale, 1.0);
    // At 100 % the spread is 2000 × 1000, so its right half starts at x = 1000.
    EXPECT_TRUE(QRect(1000, 0, 1000, 1000).contains(region.key.region)) << "a region of the right half";
    std::vector<QGraphicsPixmapItem*> drawn = regions();
    ASSERT_EQ(drawn.size(), 1u);
    // Taking 1000 off turns spread coordinates into those of the half: a region starting at x =
    // 1200 belongs 200 device pixels right of the half's left edge.
    EXPECT_EQ(drawn[0]->scenePos() * ratio(),
              page_rect().topLeft() * ratio() + QPointF(region.key.region.topLeft() - QPoint(1000, 0)))
        << "drawn where it lies in the half";
    key(Qt::Key_Left);
    EXPECT_EQ(zoom(), QStringLiteral("Left page, Zoom 100 %")) << "the scale stays across turns";
    EXPECT_EQ(page_rect().topLeft(), QPointF(0, 0)) << "a new half starts at its top-left corner";
    EXPECT_EQ(zoomed_jobs().back().key.region.topLeft(), QPoint(0, 0));
    key(Qt::Key_Right);
    EXPECT_EQ(page_rect().topLeft(), QPointF(0, 0));
    // The same corner of the screen now shows another part of the file: x = 1000 in the spread,
    // though the half itself sits at 0.
    EXPECT_EQ(zoomed_jobs().back().key.region.topLeft(), QPoint(1000, 0));
    drawn = regions();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0]->scenePos(), QPointF(0, 0));
    key(Qt::Key_Down);
    // One press of Down moves the page up by a tenth of the box, hence the negative top.
    EXPECT_NEAR(page_rect().top(), -box().height() / 10, 1) << "it scrolls within the half";

    key(Qt::Key_W);
    EXPECT_NEAR(page_rect().width(), box().width(), 1) << "the half's width fills the box";
    key(Qt::Key_0);
    EXPECT_EQ(zoom(), QStringLiteral("Right page, Fitted"));
    key(Qt::Key_Home);
    key(Qt::Key_1);
    // The limit of 20 ends the loop if Space never leaves the left half; the check after it then
    // fails instead of the test hanging.
    for (int screenful = 0; screenful < 20 && zoom().startsWith(QStringLiteral("Left")); ++screenful)
        key(Qt::Key_Space);
    EXPECT_EQ(zoom(), QStringLiteral("Right page, Zoom 100 %")) << "Space reads through the left half into the right";
    EXPECT_EQ(app().page_index, 0);
    EXPECT_EQ(page_rect().topLeft(), QPointF(0, 0));
    key(Qt::ShiftModifier | Qt::Key_Space);
    EXPECT_EQ(zoom(), QStringLiteral("Left page, Zoom 100 %"));
    // The page's bottom right corner lies on that of the box, so reading backwards goes on from
    // the end of the half.
    EXPECT_EQ(page_rect().bottomRight(), QPointF(box().width(), box().height())) << "back into the left half at its end";
}

TEST_F(HalfView, PagesOfOtherNamesAndExtrasAreShownWhole)
{
    // These files hold plain words and no PNG data, so the colour expected at the end does not
    // come from their bytes.
    write_file(episode("Orvel 1") / "cover.png", "stands for a page");
    write_file(episode("Extras") / "sketch.png", "stands for a page");
    // The episode is left and opened again so that its page list includes the new file, which
    // becomes the fourth page, index 3.
    app().show_menu();
    app().open_folder(kZoomEpisode);
    settle();
    key(Qt::Key_S);
    key(Qt::Key_End);
    EXPECT_EQ(app().page_index, 3);
    EXPECT_EQ(zoom(), QStringLiteral("Fitted")) << "a page of another name is no spread";
    EXPECT_NEAR(page_rect().width(), box().width(), 1);
    key(Qt::Key_Left);
    EXPECT_EQ(app().page_index, 2);
    EXPECT_EQ(zoom(), QStringLiteral("Right page, Fitted")) << "back into a spread at its right half";
    app().show_menu();
    app().open_folder(QStringLiteral("Extras"));
    settle();
    EXPECT_EQ(zoom(), QStringLiteral("Fitted"));
    EXPECT_EQ(shown_colour(), kFittedRed);
}

TEST_F(HalfView, TheHalvesAreMadeAheadSoThatATurnShowsTheExactHalfAtOnce)
{
    key(Qt::Key_S);
    const auto halves_of = [&](const char* file) {
        // The lock keeps jobs_ from changing while it is counted.
        const std::lock_guard lock(mutex_);
        return std::ranges::count_if(jobs_, [&](const PictureJob& job) {
            return job.key.file_name == file && job.key.fit == PageFit::halves;
        });
    };
    EXPECT_EQ(halves_of("1-3.png"), 1) << "the next spread's halves, one picture";
    // From the left half of page 0, three turns lead to its right half and then to the left and
    // right halves of page 1. The size is checked before settle(), so a half not made ahead would
    // be caught.
    for (const int index : {0, 1, 1}) {
        QTest::keyClick(&app(), Qt::Key_Right);
        EXPECT_EQ(app().page_index, index);
        EXPECT_EQ(device(page_rect().size()), half()) << "the exact half, not a stand-in";
        settle();
    }
    EXPECT_EQ(halves_of("1-1.png"), 1);
    EXPECT_EQ(halves_of("1-3.png"), 1) << "made once for both halves";
    // Page 2 was never shown; its halves were asked for while page 1 was open.
    EXPECT_EQ(halves_of("1-5.png"), 1);
}

TEST_F(HalfView, WhileAHalfIsBeingMadeThePagesWholePictureStandsInCut)
{
    QTest::keyClick(&app(), Qt::Key_S);
    // Until the half is ready, the picture item is the entire spread, so its rectangle is wider
    // than what the reader sees.
    EXPECT_EQ(device(page_rect().size()), QSizeF(zoomed_size(kPage, half_scale()))) << "the spread's picture scaled as the halves will be";
    // The cut is made by the picture's parent item, so the visible size has to be read from that
    // parent.
    QGraphicsItem* clip = nullptr;
    for (QGraphicsItem* item : app().canvas->scene()->items())
        if (qgraphicsitem_cast<QGraphicsPixmapItem*>(item))
            clip = item->parentItem();
    ASSERT_TRUE(clip);
    EXPECT_EQ(device(clip->sceneBoundingRect().size()), half()) << "and cut to the half";
    EXPECT_EQ(zoom(), QStringLiteral("Left page, Fitted"));
    settle();
    EXPECT_EQ(device(page_rect().size()), half());
}

TEST_F(HalfView, SDoesNothingOnTheMenuNorUnderThePageOverview)
{
    app().show_menu();
    key(Qt::Key_S);
    app().open_folder(kZoomEpisode);
    settle();
    EXPECT_EQ(zoom(), QStringLiteral("Fitted")) << "S on the menu left the view as it was";
    // As typed: to the widget with the keyboard focus.
    const auto typed = [&](Qt::Key key) {
        // The overview may hold the focus, so a key sent straight to the main window could miss
        // it; the window is used only when nothing has the focus.
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : &app(), key);
        settle();
    };
    typed(Qt::Key_T);
    typed(Qt::Key_S);
    typed(Qt::Key_Escape);
    EXPECT_EQ(zoom(), QStringLiteral("Fitted")) << "nor under the overview";
    // With the overview closed the same way of typing does switch to the half, which shows that
    // the earlier S was not simply lost.
    typed(Qt::Key_S);
    EXPECT_EQ(zoom(), QStringLiteral("Left page, Fitted"));
}

}  // namespace
