/*
 * Follows page turns through the window's picture worker: which loads start, in what order and at
 * what box, and what reaches the screen, the cache and the log. A test opens pages, waits for
 * loads to start, and releases a counted number of them, so it can act while a chosen load is
 * under way. Finished pictures reach the window through its event loop, which is why events are
 * processed or wait_for_pictures() is called before the scene is checked.
 */
#include "tests/support/held_loader.h"
#include "tests/support/viewer_test_support.h"
#include "viewer/pictures/image_cache.h"

#include <QCoreApplication>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QPushButton>

namespace {

const QString kOrvel1 = QStringLiteral("Orvel 1");

// Page turns with pictures from a loader that the test holds back, so that what the reader sees
// before and after a picture comes can be checked.
class PageTurn : public ViewerWindowTest {
protected:
    explicit PageTurn(bool finishes_despite_stop = false) : loader(finishes_despite_stop)
    {
        use_picture_loader(loader.as_loader());
        app().content->resize(900, 480);
    }
    ~PageTurn() override
    {
        loader.release(1 << 20);
        app_.reset();  // the window's worker goes before the loader it calls
    }

    QGraphicsPixmapItem* picture()
    {
        for (QGraphicsItem* item : app().canvas->scene()->items())
            if (auto* pixmap = qgraphicsitem_cast<QGraphicsPixmapItem*>(item))
                return pixmap;
        return nullptr;
    }
    void open_pages(std::vector<std::string> pages, int index = 0)
    {
        set_episode(kOrvel1, std::move(pages), index);
        app()._render_current_page();
    }

    HeldLoader loader;
};

TEST_F(PageTurn, TheRenderShowsEverythingAtOnceAndThePictureWhenItComes)
{
    // The text beside the page takes room from the picture: the box is 560 wide here instead of
    // 880.
    write_file(episode("Orvel 1") / "1-1.txt", "left");
    open_pages({"1-1.png", "1-3.png"});
    loader.started(1);
    EXPECT_EQ(app().page_label->text(), QString::fromUtf8("Orvel 1 \u2014 Page 1/2"));
    EXPECT_FALSE(app().left_frame->isHidden());
    EXPECT_FALSE(app().prev_btn->isEnabled());
    EXPECT_TRUE(app().next_btn->isEnabled());
    EXPECT_EQ(app().canvas->scene()->items().size(), 1) << "the box, waiting for its picture";

    loader.release(2);
    wait_for_pictures();
    ASSERT_NE(picture(), nullptr);
    // The held loader's picture is 2 × 1, so x is (560 - 2) / 2 = 279, and y is (460 - 1) / 2 =
    // 229.5, brought down to a whole 229.
    EXPECT_EQ(picture()->pos(), QPointF(279, 229)) << "centred in the 560 × 460 box";
    EXPECT_EQ(new_log_lines(), QStringList());
}

TEST_F(PageTurn, NextPreviousAndAfterNextArePreparedAtTheBoxEachWillBeShownIn)
{
    write_file(episode("Orvel 1") / "1-5.txt", "left of 1-5");
    open_pages({"1-1.png", "1-3.png", "1-5.png", "1-7.png", "1-9.png"}, 1);
    loader.release(4);
    // The number after @ is the box width. The page on screen comes first, then next, previous and
    // the one after next; only 1-5 has text, so only it is prepared at 560.
    EXPECT_EQ(loader.started(4), (std::vector<std::string>{"1-3.png@880", "1-5.png@560", "1-1.png@880", "1-7.png@880"}));
    wait_for_pictures();

    app().next_page();
    ASSERT_NE(picture(), nullptr) << "a prepared page is drawn by the turn itself";
    loader.release(1);
    wait_for_pictures();
    // After the turn to 1-5, its neighbours 1-3 and 1-7 are already cached, which leaves 1-9 as
    // the fifth load.
    EXPECT_EQ(loader.started(5).back(), "1-9.png@880") << "only the new page ahead is prepared";
}

TEST_F(PageTurn, ARenderOfAPagePreparedAheadWaitsForThatWork)
{
    open_pages({"1-1.png", "1-3.png"});
    loader.release(1);
    loader.started(2);  // 1-3 is being prepared ahead
    QCoreApplication::processEvents();  // 1-1 has come
    app().next_page();
    // A single release has to serve the page: the load begun ahead is the one that the turn now
    // waits for.
    loader.release(1);
    wait_for_pictures();
    EXPECT_EQ(loader.started(2).size(), 2u) << "no second load of 1-3";
    EXPECT_NE(picture(), nullptr);
}

TEST_F(PageTurn, ABrokenPageLogsNothingAheadAndBothLinesForEachRenderThatShowedIt)
{
    open_pages({"1-1.png", "broken.png"});
    loader.release(2);
    loader.started(2);
    wait_for_pictures();
    EXPECT_EQ(new_log_lines(), QStringList()) << "the broken page ahead says nothing";

    app().next_page();
    app()._render_current_page();  // a second render while the first still waits
    // The failure met ahead was not kept, so the turn loads the page again. Both renders wait for
    // that one load, hence one release but two pairs of lines.
    loader.release(1);
    wait_for_pictures();
    const QString path = QString::fromStdString((episode("Orvel 1") / "broken.png").string());
    const QString image_line = QStringLiteral("[Image] Error loading %1: bad Adler-32 checksum of the pixel data").arg(path);
    const QString render_line = QStringLiteral("[Render] Failed to load image: %1").arg(path);
    EXPECT_EQ(new_log_lines(), (QStringList{image_line, render_line, image_line, render_line}));
    EXPECT_EQ(picture(), nullptr);
}

TEST_F(PageTurn, HoldingRightSkipsThePagesPassedAndEndsOnTheLastWithItsPicture)
{
    std::vector<std::string> pages;
    for (int page = 1; page < 60; page += 2)
        pages.push_back("1-" + std::to_string(page) + ".png");
    open_pages(pages);
    loader.started(1);
    // 29 turns take the reader from the first of the 30 pages to the last, with no load released
    // on the way.
    for (std::size_t i = 1; i < pages.size(); ++i)
        app().next_page();
    loader.release(1000);
    wait_for_pictures();
    EXPECT_EQ(app().page_label->text(), QString::fromUtf8("Orvel 1 \u2014 Page 30/30"));
    EXPECT_NE(picture(), nullptr);
    // The last page has none after it, so the only neighbour to prepare is the one before. The
    // load of 1-1 had started, but it was stopped and does not count as finished.
    EXPECT_EQ(loader.finished(), 2) << "the last page and the one before it; every page passed was stopped";
}

class LatePicture : public PageTurn {
protected:
    // Makes the loader finish a load even after it was asked to stop, as a decoder may when the
    // request comes too late.
    LatePicture() : PageTurn(true) {}
};

TEST_F(LatePicture, APictureThatComesAfterTheReaderMovedOnIsKeptButNotDrawn)
{
    open_pages({"1-1.png", "1-3.png", "1-5.png"});
    loader.started(1);
    app().next_page();
    loader.release(1);  // 1-1 finishes although it was no longer wanted for the screen
    // A second load starting shows that the first has ended; processing events then hands its
    // picture to the window. The second is still held, so the scene must be empty.
    loader.started(2);
    QCoreApplication::processEvents();
    EXPECT_TRUE(app()._image_cache->contains({kOrvel1, "1-1.png", {880, 460}}));
    EXPECT_EQ(picture(), nullptr) << "page 2 is on screen";
    loader.release(1000);
    wait_for_pictures();
    EXPECT_NE(picture(), nullptr);
}

}  // namespace
