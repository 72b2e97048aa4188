/*
 * Checks when the busy bar over a page appears and goes. Pictures come from a HeldLoader, which
 * hands them out only when a test calls release(), so a page can be kept waiting as long as
 * needed. hold_pictures() starts each case with a fresh loader and window, and must be called
 * before a page is opened. The tests then open pages, let the event loop run past the bar's delay
 * and look at the bar and the scene.
 */
#include "app/widgets/event_hook.h"
#include "tests/support/held_loader.h"
#include "tests/support/viewer_test_support.h"

#include <QElapsedTimer>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QProgressBar>
#include <QTest>

#include <functional>
#include <memory>

namespace {

const QString kOrvel1 = QStringLiteral("Orvel 1");

// A window whose pictures come from a loader the test holds back; each case gets its own.
class PageProgressTest : public ViewerWindowTest {
protected:
    // Needed because loader_ belongs to this class and would be destroyed before the base class's
    // window, whose worker may still be calling it.
    ~PageProgressTest() override { let_go(); }

    void hold_pictures()
    {
        let_go();
        loader_ = std::make_unique<HeldLoader>();
        use_picture_loader(loader_->as_loader());
        app().content->resize(900, 480);
    }
    // The window's worker goes before the loader it calls.
    void let_go()
    {
        if (!loader_)
            return;
        // Released first: a worker still waiting in the loader could otherwise keep the window
        // from closing. The count is far above what a test asks for.
        loader_->release(1 << 20);
        app_.reset();
        loader_.reset();
    }
    HeldLoader& loader() { return *loader_; }

    // Looked up each time, since the window and its bar are replaced between cases.
    QProgressBar* bar() { return app().findChild<QProgressBar*>(QStringLiteral("page_progress")); }
    // isHidden works in a window that was never shown, where isVisible would be false throughout.
    bool bar_shown() { return !bar()->isHidden(); }
    bool picture_drawn()
    {
        for (QGraphicsItem* item : app().canvas->scene()->items())
            if (qgraphicsitem_cast<QGraphicsPixmapItem*>(item))
                return true;
        return false;
    }
    void open_pages(std::vector<std::string> pages)
    {
        set_episode(kOrvel1, std::move(pages));
        app()._render_current_page();
    }
    bool wait_for_bar() { return QTest::qWaitFor([this] { return bar_shown(); }, 5000); }

    std::unique_ptr<HeldLoader> loader_;
};

TEST_F(PageProgressTest, ASlowPictureShowsAThinBusyBarAtTheBottomOfItsBoxAfterTheDelayUntilItComes)
{
    hold_pictures();
    write_file(episode("Orvel 1") / "1-1.png", "held back by the loader");
    app().show();  // the viewer screen laid out in a shown window, as the reader has it
    QElapsedTimer clock;
    clock.start();
    app().open_folder(kOrvel1);
    ASSERT_NE(bar(), nullptr);
    QCoreApplication::processEvents();
    EXPECT_FALSE(bar_shown()) << "not at once";
    ASSERT_TRUE(wait_for_bar());
    // A coarse timer may fire up to 5% early.
    EXPECT_GE(clock.elapsed(), 285) << "not before the delay";
    EXPECT_EQ(bar()->minimum(), 0);
    EXPECT_EQ(bar()->maximum(), 0) << "busy";
    EXPECT_EQ(bar()->parentWidget(), app().canvas->viewport());
    const QRectF box = app().canvas->sceneRect();
    const QPoint box_top_left = app().canvas->mapFromScene(box.topLeft());
    const QPoint box_bottom_right = app().canvas->mapFromScene(box.bottomRight());
    // The corners of a QRect are inclusive, hence the step back by one. With the box's bottom edge
    // at y = 460 the bar covers rows 456 to 459, which is four.
    EXPECT_EQ(bar()->geometry(), QRect(QPoint(box_top_left.x(), box_bottom_right.y() - 4), box_bottom_right - QPoint(1, 1)))
        << "four pixels high along the box's bottom";
    EXPECT_TRUE(app().canvas->viewport()->rect().contains(bar()->geometry()));

    loader().release(1);
    ASSERT_TRUE(QTest::qWaitFor([this] { return picture_drawn(); }, 5000));
    EXPECT_FALSE(bar_shown()) << "gone when the picture comes";
}

TEST_F(PageProgressTest, TheBarGoesAtOnceAndComesBackOnlyWhileARenderWaits)
{
    struct Case {
        const char* what;
        std::function<void()> end;
        bool comes_back;  // a new render waits for a picture too
    };
    const Case cases[] = {
        {"the picture comes", [this] {
             loader().release(1);
             EXPECT_TRUE(QTest::qWaitFor([this] { return picture_drawn(); }, 5000));
         }, false},
        {"a turn to another page", [this] { app().next_page(); }, true},
        {"a resize", [this] { app()._on_canvas_resize(); }, true},
        {"Escape to the menu", [this] { app().show_menu(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hold_pictures();
        open_pages({"1-1.png", "1-3.png"});
        ASSERT_TRUE(wait_for_bar());
        c.end();
        EXPECT_FALSE(bar_shown()) << "at once";
        // Longer than the delay, so a bar that is due to return has done so by now.
        run_events_for(500);
        EXPECT_EQ(bar_shown(), c.comes_back);
    }
}

TEST_F(PageProgressTest, APictureFromTheCacheOrOneThatComesQuicklyNeverShowsTheBar)
{
    const struct {
        const char* what;
        bool cached;
    } cases[] = {{"from the cache", true}, {"within the delay", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        hold_pictures();
        // Released ahead of the request, so the loader has nothing to wait for.
        loader().release(1 << 20);
        if (c.cached) {
            // The first drawing fills the cache; the one counted below then needs no loader.
            open_pages({"1-1.png"});
            wait_for_pictures();
            ASSERT_TRUE(picture_drawn());
        }
        int shown = 0;
        // Counts each showing, so a bar that flashed up and went again is noticed too.
        // ShowToParent is sent even if the window itself is not on screen.
        new EventHook(bar(), {QEvent::ShowToParent}, [&shown] { ++shown; });
        open_pages({"1-1.png"});
        run_events_for(500);
        EXPECT_TRUE(picture_drawn());
        EXPECT_EQ(shown, 0) << "not even for a moment";
    }
}

}  // namespace
