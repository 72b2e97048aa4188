/*
 * Drives zooming through real key, wheel, mouse and touch events and reads the outcome from the
 * scene, the canvas's accessible description and the picture jobs noted by the fixture. The
 * fixture's key() and wheel() settle the window themselves, while raw mouse and touch events need
 * a settle() before the checks. The state carries over within a test, so the order of its steps
 * matters. Expected values are worked out from the actual box and device pixel ratio, so they hold
 * on scaled screens too.
 */
#include "tests/widgets/page_zoom_fixture.h"

#include "viewer/pictures/zoomed_size.h"
#include "viewer/rules/zoom_scale.h"

#include <QLabel>
#include <QPushButton>

#include <cmath>
#include <memory>

namespace {

QSizeF box_of(ComicViewerApp& app) { return app.canvas->scene()->sceneRect().size(); }

double fitted_of(ComicViewerApp& app)
{
    // Scales count device pixels to a file pixel, so the box is converted first. A box of 880 ×
    // 460 gives min(0.44, 0.46) = 0.44 at a ratio of 1, and 0.88 at a ratio of 2.
    const QSizeF box = box_of(app) * app.canvas->devicePixelRatioF();
    return std::min(box.width() / 2000, box.height() / 1000);
}

// Rounds to a whole percent: one step in from 0.44 is 0.55, shown as 55, and two are 0.6875, shown
// as 69.
QString percent(double scale) { return QStringLiteral("Zoom %1 %").arg(std::lround(scale * 100)); }

TEST_F(PageZoom, KeysStepTheZoomBetweenTheFittedPictureAndEightPixelsAFilePixel)
{
    ASSERT_EQ(zoom(), QStringLiteral("Fitted"));
    const double fitted = fitted_of(app());
    // Each row starts from the zoom the row before left, so rows cannot be moved or removed alone.
    // The first shows that the fitted picture is the lower limit.
    const struct {
        QKeyCombination key;
        QString after;
    } cases[] = {
        {Qt::Key_Minus, QStringLiteral("Fitted")},
        {Qt::Key_Plus, percent(fitted * 1.25)},
        {Qt::Key_Equal, percent(fitted * 1.25 * 1.25)},
        {Qt::KeypadModifier | Qt::Key_Minus, percent(fitted * 1.25)},
        {Qt::ControlModifier | Qt::Key_Plus, percent(fitted * 1.25 * 1.25)},
        {Qt::ControlModifier | Qt::Key_Minus, percent(fitted * 1.25)},
        {Qt::ControlModifier | Qt::Key_0, QStringLiteral("Fitted")},
        {Qt::KeypadModifier | Qt::Key_Plus, percent(fitted * 1.25)},
        {Qt::Key_0, QStringLiteral("Fitted")},
        {Qt::Key_1, QStringLiteral("Zoom 100 %")},
    };
    for (const auto& c : cases) {
        key(c.key);
        EXPECT_EQ(zoom(), c.after) << QKeySequence(c.key).toString().toStdString();
    }
    // From 100 %, nine steps of 1.25 give about 745 % and the tenth would pass 800 %, so the
    // remaining steps press against the upper limit.
    for (int step = 0; step < 20; ++step)
        key(Qt::Key_Plus);
    EXPECT_EQ(zoom(), QStringLiteral("Zoom 800 %"));
    EXPECT_NEAR(page_rect().width(), 2000 * 8 / app().canvas->devicePixelRatioF(), 1);
    key(Qt::Key_W);
    EXPECT_NEAR(page_rect().width(), box_of(app()).width(), 1) << "the spread's width fills the box's";
    EXPECT_EQ(page_rect().left(), 0);
}

TEST_F(PageZoom, CtrlWheelZoomsAboutThePointer)
{
    wheel(QPointF(200, 150), 1);
    EXPECT_EQ(zoom(), percent(fitted_of(app()) * 1.25)) << "away from the reader: in";
    wheel(QPointF(200, 150), -1);
    EXPECT_EQ(zoom(), QStringLiteral("Fitted"));
    // From 1:1 on, the page is larger than the box both ways, so the point can stay put.
    key(Qt::Key_1);
    const QPointF at(200, 150);
    const QPointF share = page_share_at(at);
    for (int notch = 0; notch < 4; ++notch)
        wheel(at, 1);
    EXPECT_EQ(zoom(), percent(std::pow(1.25, 4)));
    const qreal ratio = app().canvas->devicePixelRatioF();
    // Shares are multiplied by the page's size in device pixels, so that the tolerance of 1 means
    // one pixel at this scale and not a fraction of the page.
    const QSizeF page = page_rect().size() * ratio;
    const QPointF after = page_share_at(at);
    EXPECT_NEAR(after.x() * page.width(), share.x() * page.width(), 1) << "within a device pixel";
    EXPECT_NEAR(after.y() * page.height(), share.y() * page.height(), 1);
    // One event of four notches must undo the four single ones: 1.25^4 is about 2.44, and dividing
    // by it leads back to 1.
    wheel(at, -4);
    EXPECT_EQ(zoom(), QStringLiteral("Zoom 100 %"));
    EXPECT_NEAR(page_share_at(at).x() * 2000, share.x() * 2000, 1);
    EXPECT_EQ(app().page_index, 0) << "zooming turns no page";
}

TEST_F(PageZoom, TheExactRegionPictureIsDrawnUnscaledWhereItLies)
{
    key(Qt::Key_1);
    const std::vector<PictureJob> jobs = zoomed_jobs();
    ASSERT_FALSE(jobs.empty());
    const PictureJob& job = jobs.back();
    EXPECT_EQ(job.key.scale, 1.0);
    EXPECT_EQ(job.target, zoomed_size({2000, 1000}, 1.0));
    const qreal ratio = app().canvas->devicePixelRatioF();
    // A zoomed page begins left of and above the viewport, so its negated corner is the page pixel
    // at the viewport's corner. A page at (-560, -270) with a ratio of 1 would have (560, 270)
    // there, and the box's size in device pixels completes the part in sight.
    const QRect in_sight((-page_rect().topLeft() * ratio).toPoint(), (box_of(app()) * ratio).toSize());
    EXPECT_TRUE(job.key.region.contains(in_sight)) << "what is in sight and a margin";
    const std::vector<QGraphicsPixmapItem*> drawn = regions();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_TRUE(drawn[0]->sceneTransform().isScaling() == false) << "device pixel for device pixel";
    // The region's corner counts from the page's own corner in device pixels, so both sides are
    // compared in that unit.
    EXPECT_EQ(drawn[0]->scenePos() * ratio, page_rect().topLeft() * ratio + QPointF(job.key.region.topLeft()));
}

TEST_F(PageZoom, DraggingAndTheArrowKeysMoveAZoomedPage)
{
    const QPointF fitted_at = page_rect().topLeft();
    QTest::mousePress(viewport(), Qt::LeftButton, {}, QPoint(300, 200));
    QTest::mouseMove(viewport(), QPoint(200, 150));
    QTest::mouseRelease(viewport(), Qt::LeftButton, {}, QPoint(200, 150));
    settle();
    EXPECT_EQ(page_rect().topLeft(), fitted_at) << "a fitted page does not move";
    key(Qt::Key_1);
    const QPointF start = page_rect().topLeft();
    // The same press and first move as on the fitted page, then a second move: the page must
    // follow the whole way from (300, 200) to (100, 120), which is (-200, -80).
    QTest::mousePress(viewport(), Qt::LeftButton, {}, QPoint(300, 200));
    QTest::mouseMove(viewport(), QPoint(200, 150));
    QTest::mouseMove(viewport(), QPoint(100, 120));
    QTest::mouseRelease(viewport(), Qt::LeftButton, {}, QPoint(100, 120));
    settle();
    EXPECT_EQ(page_rect().topLeft(), start + QPointF(-200, -80)) << "with the pointer, 1:1";
    const QPointF dragged = page_rect().topLeft();
    key(Qt::Key_Down);
    // An arrow key moves a tenth of the box's height, 46 for a box 460 high.
    EXPECT_NEAR(page_rect().top(), dragged.y() - box_of(app()).height() / 10, 1);
    key(Qt::Key_Up);
    EXPECT_EQ(page_rect().topLeft(), dragged);
    key(Qt::Key_Left);
    EXPECT_EQ(app().page_index, 0) << "Left still turns pages, and there is none before";
}

TEST_F(PageZoom, SpaceReadsAScreenfulAtATimeAndTurnsThePageAtItsEnd)
{
    key(Qt::Key_1);
    const QSizeF box = box_of(app());
    std::vector<QPointF> seen{page_rect().topLeft()};
    // The limit of 50 ends the loop if the page never turns; the assertion after it then fails
    // instead of the test hanging.
    while (app().page_index == 0 && seen.size() < 50) {
        key(Qt::Key_Space);
        seen.push_back(page_rect().topLeft());
    }
    ASSERT_EQ(app().page_index, 1);
    EXPECT_EQ(seen.back(), QPointF(0, 0)) << "the next page starts at its top-left corner";
    EXPECT_EQ(zoom(), QStringLiteral("Zoom 100 %")) << "the scale stays across page turns";
    EXPECT_EQ(seen[1].x(), seen[0].x());
    EXPECT_LT(seen[1].y(), seen[0].y()) << "first down";
    // The last entry belongs to the next page, so the one before it is where reading page 1 ended.
    // For a box 880 wide at a ratio of 1, its x is 880 - 2000 = -1120.
    const QPointF end = seen[seen.size() - 2];
    EXPECT_NEAR(end.x(), box.width() - 2000 / app().canvas->devicePixelRatioF(), 1) << "the right edge at the end";
    key(Qt::ShiftModifier | Qt::Key_Space);
    EXPECT_EQ(app().page_index, 0);
    EXPECT_EQ(page_rect().topLeft(), end) << "back into the page before at its end";
    key(Qt::Key_0);
    key(Qt::Key_Space);
    EXPECT_EQ(app().page_index, 1) << "a fitted page turns at once";
}

TEST_F(PageZoom, TheZoomStaysForTheEpisodeAndAResizeKeepsTheCentre)
{
    key(Qt::Key_1);
    // Moves the view down from where 1:1 put it, so that keeping the centre can be told from
    // merely starting again at that place.
    for (int step = 0; step < 3; ++step)
        key(Qt::Key_Down);
    const QSizeF box = box_of(app());
    const QPointF centre = page_share_at(QPointF(box.width() / 2, box.height() / 2));
    app().resize(1100, 650);
    settle();
    const QSizeF resized = box_of(app());
    ASSERT_NE(resized, box);
    EXPECT_EQ(zoom(), QStringLiteral("Zoom 100 %"));
    const QPointF kept = page_share_at(QPointF(resized.width() / 2, resized.height() / 2));
    // A thousandth of the width of 2000 and a five-hundredth of the height of 1000 are both 2 file
    // pixels.
    EXPECT_NEAR(kept.x(), centre.x(), 1.0 / 1000);
    EXPECT_NEAR(kept.y(), centre.y(), 1.0 / 500);
    app().next_page();
    settle();
    EXPECT_EQ(zoom(), QStringLiteral("Zoom 100 %"));
    EXPECT_EQ(page_rect().topLeft(), QPointF(0, 0));
    app().show_menu();
    app().open_folder(kZoomEpisode);
    settle();
    EXPECT_EQ(zoom(), QStringLiteral("Fitted")) << "a new opening starts fitted";
}

TEST_F(PageZoom, TheMiddleButtonHoldsALensThatLeavesTheViewAsItWas)
{
    key(Qt::Key_Plus);
    const QRectF before = page_rect();
    const QString zoom_before = zoom();
    auto* lens = app().findChild<QWidget*>(QStringLiteral("page_lens"));
    ASSERT_TRUE(lens);
    EXPECT_FALSE(lens->isVisible());
    QTest::mousePress(viewport(), Qt::MiddleButton, {}, QPoint(300, 200));
    settle();
    ASSERT_TRUE(lens->isVisible());
    // Whole-number division: a box 460 high gives a side of 153.
    const int side = int(box_of(app()).height()) / 3;
    EXPECT_EQ(lens->size(), QSize(side, side));
    // QRect::center() rounds down for an even side: a lens 152 wide from 224 to 375 has its centre
    // at 299, not 300. An odd side has a true middle pixel, so no correction is needed.
    EXPECT_EQ(lens->geometry().center(), QPoint(300, 200) + QPoint(side % 2 ? 0 : -1, side % 2 ? 0 : -1) + QPoint(0, 0))
        << "centred on the pointer";
    // The lens asks for its own region after the view has settled, so the newest zoomed job is the
    // lens's. It magnifies three times over the view: 0.55 × 3 = 1.65 when the fitted scale is
    // 0.44.
    const double lens_scale = zoomed_jobs().back().key.scale;
    EXPECT_NEAR(lens_scale, fitted_of(app()) * 1.25 * 3, 1e-9);
    QTest::mouseMove(viewport(), QPoint(350, 220));
    settle();
    EXPECT_EQ(lens->geometry().center().x(), lens->width() % 2 ? 350 : 349) << "it follows the pointer";
    wheel(QPointF(350, 220), 1, Qt::NoModifier);
    EXPECT_NEAR(zoomed_jobs().back().key.scale, lens_scale * 1.25, 1e-9) << "the wheel changes its magnification";
    EXPECT_EQ(zoom(), zoom_before) << "and not the view's";
    QTest::mouseRelease(viewport(), Qt::MiddleButton, {}, QPoint(350, 220));
    settle();
    EXPECT_FALSE(lens->isVisible());
    EXPECT_EQ(page_rect(), before);
    EXPECT_EQ(zoom(), zoom_before);
}

TEST_F(PageZoom, TouchPinchesDragsAndSwipes)
{
    const std::unique_ptr<QPointingDevice> touch_screen(QTest::createTouchDevice());
    QPointingDevice* screen = touch_screen.get();
    const QPoint centre(300, 200);
    // Each touchEvent() sends its event when the temporary is destroyed at the end of the
    // statement. Press, move and release are therefore separate statements, and the two fingers of
    // the pinch below share one.
    QTest::touchEvent(viewport(), screen).press(0, QPoint(600, 200));
    QTest::touchEvent(viewport(), screen).move(0, QPoint(450, 205));
    QTest::touchEvent(viewport(), screen).release(0, QPoint(300, 210));
    settle();
    EXPECT_EQ(app().page_index, 1) << "a swipe to the left turns on";
    QTest::touchEvent(viewport(), screen).press(0, centre - QPoint(50, 0)).press(1, centre + QPoint(50, 0));
    QTest::touchEvent(viewport(), screen).move(0, centre - QPoint(100, 0)).move(1, centre + QPoint(100, 0));
    QTest::touchEvent(viewport(), screen).release(0, centre - QPoint(100, 0)).release(1, centre + QPoint(100, 0));
    settle();
    // The fingers go from 100 to 200 apart, so a fitted scale of 0.44 becomes 0.88.
    EXPECT_EQ(zoom(), percent(fitted_of(app()) * 2)) << "fingers twice as far apart";
    const QPointF zoomed_at = page_rect().topLeft();
    QTest::touchEvent(viewport(), screen).press(0, QPoint(300, 200));
    QTest::touchEvent(viewport(), screen).move(0, QPoint(250, 180));
    QTest::touchEvent(viewport(), screen).release(0, QPoint(250, 180));
    settle();
    EXPECT_EQ(page_rect().topLeft(), zoomed_at + QPointF(-50, -20)) << "one finger drags a zoomed page";
    EXPECT_EQ(app().page_index, 1) << "and turns nothing";
}

TEST_F(PageZoom, NothingToZoomOnAFailedOrTextOnlyPageOrBeforeAnything)
{
    const auto try_to_zoom = [&] {
        // One key of each kind: a step, a fixed scale and a fit to the width.
        for (QKeyCombination pressed : {QKeyCombination(Qt::Key_Plus), QKeyCombination(Qt::Key_1), QKeyCombination(Qt::Key_W)})
            key(pressed);
        wheel(QPointF(100, 100), 2);
    };
    write_file(episode("Orvel 2") / "broken-1.png", "not a picture");
    write_file(episode("Extras") / "notes.txt", "A text-only page.");
    for (const QString& name : {QStringLiteral("Orvel 2"), QStringLiteral("Extras")}) {
        SCOPED_TRACE(name.toStdString());
        app().open_folder(name);
        settle();
        // The broken page has logged its own failure by now, so only lines added after this count
        // are held against the zooming.
        const qsizetype lines = new_log_lines().size();
        try_to_zoom();
        EXPECT_EQ(zoom(), QStringLiteral("Fitted"));
        EXPECT_EQ(new_log_lines().size(), lines) << "logs nothing";
        EXPECT_TRUE(zoomed_jobs().empty());
    }
    // No folder is opened after this, so the keys and the wheel meet a window with no page. It has
    // to be shown and made active, as in the fixture's constructor, before key presses are sent.
    use_picture_loader([this](const PictureJob& job, bool, std::stop_token) { return load(job); });
    app().show();
    QApplication::setActiveWindow(&app());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&app()));
    try_to_zoom();
    EXPECT_EQ(zoom(), QStringLiteral("Fitted")) << "before anything is shown";
    EXPECT_TRUE(new_log_lines().isEmpty());
}

}  // namespace
