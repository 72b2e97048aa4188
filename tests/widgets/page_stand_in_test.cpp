/*
 * Checks what the viewer draws while the exact picture of a page is still loading: an older cached
 * picture of the same page, scaled to the new box. The test holds the loader back, so a case can
 * look at the scene first, then release a load and wait for its result. Old pictures are put
 * straight into the window's cache before the render that should find them. The cache key includes
 * the box, so one page can have several entries, and the number of entries shows whether a picture
 * was added.
 */
#include "tests/support/held_loader.h"
#include "tests/support/viewer_test_support.h"
#include "viewer/pictures/image_cache.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QProgressBar>
#include <QTest>

namespace {

const QString kOrvel1 = QStringLiteral("Orvel 1");
const QColor kOldBlue(20, 40, 200);

// A page picture made earlier at another box stands in while the loader holds the exact one back;
// the held loader's exact picture is 2 × 1 red, so the two are told apart by size and colour.
class PageStandIn : public ViewerWindowTest {
protected:
    PageStandIn()
    {
        use_picture_loader(loader.as_loader());
        app().content->resize(700, 400);  // a box of 680 × 380
    }
    ~PageStandIn() override
    {
        // Lets the loads still held go through, so that the worker is not left waiting in one when
        // the window goes. The reset below must be explicit: loader belongs to this class and
        // would otherwise be destroyed before the base class's app_.
        loader.release(1 << 20);
        app_.reset();  // the window's worker goes before the loader it calls
    }

    ImageCacheKey key(const QString& episode, const char* file, QSize box) const
    {
        return {episode, file, box, app_->canvas->devicePixelRatioF()};
    }
    // As the exact picture of a 2000 × 1000 page at a box of 880 × 460 was.
    void cache_old_picture(const QString& episode, const char* file)
    {
        // The smaller of 880 / 2000 = 0.44 and 460 / 1000 = 0.46 decides the fit, which gives 880
        // × 440.
        QPixmap old(880, 440);
        old.fill(kOldBlue);
        old.setDevicePixelRatio(app().canvas->devicePixelRatioF());
        app()._image_cache->insert(key(episode, file, {880, 460}), old);
    }
    std::vector<QGraphicsPixmapItem*> pictures()
    {
        std::vector<QGraphicsPixmapItem*> found;
        for (QGraphicsItem* item : app().canvas->scene()->items())
            if (auto* pixmap = qgraphicsitem_cast<QGraphicsPixmapItem*>(item))
                found.push_back(pixmap);
        return found;
    }
    bool bar_shown()
    {
        // isHidden() reads the bar's own state; isVisible() would also be false whenever a parent
        // is not shown.
        return !app().findChild<QProgressBar*>(QStringLiteral("page_progress"))->isHidden();
    }
    void show_page(const QString& episode, int index = 0)
    {
        set_episode(episode, {"1-1.png", "1-3.png"}, index);
        app()._render_current_page();
    }

    HeldLoader loader;
};

TEST_F(PageStandIn, AnEarlierPictureOfThePageFillsTheNewBoxSmoothlyUntilTheExactOneReplacesIt)
{
    cache_old_picture(kOrvel1, "1-1.png");
    show_page(kOrvel1);
    std::vector<QGraphicsPixmapItem*> shown = pictures();
    ASSERT_EQ(shown.size(), 1u) << "drawn at once";
    EXPECT_EQ(shown[0]->pixmap().toImage().pixelColor(0, 0), kOldBlue);
    EXPECT_EQ(shown[0]->transformationMode(), Qt::SmoothTransformation);
    // 680 / 880 is less than 380 / 440, so the width decides: the height becomes 440 × 680 / 880 =
    // 340, and the 40 left over is split into 20 above and 20 below.
    EXPECT_EQ(shown[0]->sceneBoundingRect(), QRectF(0, 20, 680, 340)) << "fitted to 680 × 380 and centred";
    EXPECT_EQ(app()._image_cache->size(), 1u) << "never cached";
    // The busy bar comes only after a delay, so a check straight after the render would prove
    // nothing.
    run_events_for(450);
    EXPECT_FALSE(bar_shown()) << "a page with a picture at hand shows no busy bar";

    loader.release(1);
    ASSERT_TRUE(QTest::qWaitFor([this] { return pictures().size() == 1 && pictures()[0]->pixmap().width() == 2; }, 5000));
    QGraphicsPixmapItem* exact = pictures()[0];
    EXPECT_EQ(exact->pixmap().toImage().pixelColor(0, 0), QColor(Qt::red));
    EXPECT_TRUE(exact->transform().isIdentity()) << "the exact picture is drawn unscaled";
    EXPECT_TRUE(app()._image_cache->contains(key(kOrvel1, "1-1.png", {680, 380})));
    EXPECT_EQ(app()._image_cache->size(), 2u);
}

TEST_F(PageStandIn, NoPictureOfAnotherPageOrEpisodeEverStandsIn)
{
    const struct {
        const char* what;
        QString cached_episode;
        const char* cached_file;
    } cases[] = {
        {"another page of the episode", kOrvel1, "1-3.png"},
        {"the same file name in another episode", QStringLiteral("Orvel 2"), "1-1.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        use_picture_loader(loader.as_loader());
        app().content->resize(700, 400);
        cache_old_picture(c.cached_episode, c.cached_file);
        show_page(kOrvel1);
        EXPECT_TRUE(pictures().empty()) << "the dark box alone";
        ASSERT_TRUE(QTest::qWaitFor([this] { return bar_shown(); }, 5000)) << "and the busy bar after the delay";
        loader.release(1);
        ASSERT_TRUE(QTest::qWaitFor([this] { return !pictures().empty(); }, 5000));
    }
}

TEST_F(PageStandIn, APageTurnedToThatIsCachedAtAnotherSizeGetsTheSameStandIn)
{
    cache_old_picture(kOrvel1, "1-3.png");
    // Nothing is released in this test, so whatever is drawn below can only come from the cache.
    show_page(kOrvel1);
    EXPECT_TRUE(pictures().empty());
    app().next_page();
    ASSERT_EQ(pictures().size(), 1u);
    EXPECT_EQ(pictures()[0]->pixmap().toImage().pixelColor(0, 0), kOldBlue);
    app().prev_page();
    EXPECT_TRUE(pictures().empty()) << "the stand-in goes with its page";
}

TEST_F(PageStandIn, AStandInGoesWhenTheExactPictureFails)
{
    set_episode(kOrvel1, {"broken-1.png"});
    cache_old_picture(kOrvel1, "broken-1.png");
    app()._render_current_page();
    ASSERT_EQ(pictures().size(), 1u);
    loader.release(1);
    ASSERT_TRUE(QTest::qWaitFor([this] { return new_log_lines().size() == 2; }, 5000));
    EXPECT_TRUE(pictures().empty()) << "never left in place";
    EXPECT_EQ(app()._image_cache->size(), 1u);
}

TEST_F(PageStandIn, ADragFinishesOnlyThePictureForTheLatestSize)
{
    show_page(kOrvel1);
    std::vector<QSize> boxes;
    for (int step = 1; step <= 12; ++step) {
        app().content->resize(700 - 10 * step, 400 - 5 * step);
        app()._render_current_page();
        boxes.push_back(app().canvas->sceneRect().size().toSize());
        ASSERT_EQ(pictures().size(), step == 1 ? 0u : 1u) << "the page stands in from its first picture on";
        if (step == 1) {
            // One release is enough for this box only if the load for the first box of 680 × 380
            // has given way to it. From step 2 on, this picture is the one that stands in.
            loader.release(1);
            ASSERT_TRUE(QTest::qWaitFor([this, &boxes] { return app()._image_cache->contains(key(kOrvel1, "1-1.png", boxes[0])); }, 5000));
        }
    }
    loader.release(1 << 20);
    wait_for_pictures();
    // Index 0 was finished on purpose and the last is the size wanted, so indexes 1 to 10 are
    // checked. The loader no longer holds anything back by now, so a missing entry means the load
    // was dropped and not merely delayed.
    for (std::size_t step = 1; step + 1 < boxes.size(); ++step)
        EXPECT_FALSE(app()._image_cache->contains(key(kOrvel1, "1-1.png", boxes[step]))) << "step " << step;
    EXPECT_TRUE(app()._image_cache->contains(key(kOrvel1, "1-1.png", boxes.back())));
}

}  // namespace
