/*
 * Checks which decoded pictures stay in memory once the reader rests on a page. The fixture writes
 * small PNGs, sets them as an episode and draws pages by index; pause() then hurries the app's own
 * timer. The tests compare the image cache, or the pipeline's decode count, around that pause. A
 * page must have been drawn before pause(), because the drawing starts the timer.
 */
#include "tests/support/viewer_test_support.h"
#include "viewer/pictures/image_cache.h"
#include "viewer/pictures/picture_pipeline.h"

#include <QFrame>
#include <QTimer>

#include <string>
#include <vector>

namespace {

const QString kOrvel1 = QStringLiteral("Orvel 1");

class ReadingPause : public ViewerWindowTest {
protected:
    void write_pages(int count)
    {
        for (int n = 0; n < count; ++n) {
            names_.push_back("1-" + std::to_string(2 * n + 1) + ".png");
            write_png(episode("Orvel 1") / names_.back(), {40, 30});
        }
        set_episode(kOrvel1, names_);
        app().content->resize(900, 480);
    }
    void show_page(int index)
    {
        app().page_index = index;
        app()._render_current_page();
        wait_for_pictures();
    }
    // As if a minute had gone by since the last drawing.
    void pause()
    {
        auto* timer = app().findChild<QTimer*>(QStringLiteral("reading_pause"));
        ASSERT_NE(timer, nullptr);
        ASSERT_TRUE(timer->isActive()) << "started by the last drawing";
        // Ten milliseconds fit well into the 60 that the event loop then runs, so the timer fires
        // before the pictures are looked at.
        timer->setInterval(10);
        timer->start();
        run_events_for(60);
        wait_for_pictures();
    }
    bool cached(int index) const { return app_->_image_cache->largest_of(kOrvel1, names_[std::size_t(index)]).has_value(); }

    std::vector<std::string> names_;
};

TEST_F(ReadingPause, KeepsThePicturesOfThePageShownAndOfThoseAhead)
{
    write_pages(7);
    for (int index = 0; index < 6; ++index)
        show_page(index);
    show_page(3);
    for (int index = 0; index < 7; ++index)
        EXPECT_TRUE(cached(index)) << index;
    pause();
    // With index 3 shown, one page behind it and two ahead stay; 0, 1 and 6 go.
    const bool kept[] = {false, false, true, true, true, true, false};
    for (int index = 0; index < 7; ++index)
        EXPECT_EQ(cached(index), kept[index]) << index;
    EXPECT_TRUE(new_log_lines().isEmpty()) << new_log_lines().join(u'\n').toStdString();
}

// The decoded page is kept so that a resize costs a shrink only; after a pause it goes.
TEST_F(ReadingPause, LetsGoOfTheDecodedPageThatAResizeWouldShrinkAgain)
{
    for (const bool paused : {false, true}) {
        SCOPED_TRACE(paused);
        use_picture_loader({});
        // write_pages() appends, so without this the second round would list 1-1.png twice.
        names_.clear();
        write_pages(1);
        show_page(0);
        if (paused)
            pause();
        // Counted after the pause, so that only decodes caused by the resize enter the difference.
        const std::uint64_t decodes = app().picture_pipeline->decode_count();
        app().content->resize(700, 480);
        show_page(0);
        EXPECT_EQ(app().picture_pipeline->decode_count() - decodes, paused ? 1u : 0u);
    }
}

}  // namespace
