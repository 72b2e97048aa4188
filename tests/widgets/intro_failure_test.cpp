/*
 * Puts the intro player through failures: callbacks that throw, frames that cannot be decoded, a
 * clock that breaks, and destruction in the middle of playing. The fixture's events list records
 * log lines, the sound's stop and the finish call in order, so its last entry tells what happened
 * last. After the intro ends, by itself or through a failure, the overlay must be gone and no tick
 * pending.
 */
#include "tests/support/intro_player_fixture.h"

#include <QFrame>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <stdexcept>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

TEST_F(IntroPlayerTest, OverlayIsGoneWhenTheFinishCallbackRuns)
{
    add_frames(2);
    sound_available = true;
    auto player = make_player();
    bool checked = false;
    // Set after make_player(), which works because the fixture's finish is looked up only when the
    // intro ends.
    finish = [&] {
        EXPECT_FALSE(root.findChild<QFrame*>(QStringLiteral("intro_overlay")));
        EXPECT_FALSE(player->frame);
        EXPECT_FALSE(player->canvas);
        EXPECT_FALSE(player->_photo);
        EXPECT_FALSE(player->after_id);
        // The last event is the stop, so the sound is silenced before the callback runs.
        EXPECT_EQ(events.back(), QStringLiteral("stop"));
        checked = true;
    };
    player->start();
    now += 2.5 / 30;
    player->_tick();
    // Without this flag, a callback that never ran would let the test pass with none of its checks
    // made.
    EXPECT_TRUE(checked);
}

TEST_F(IntroPlayerTest, FailingFinishCallbackIsCaughtAndLogged)
{
    struct Case {
        const char* what;
        bool with_frames;
        std::function<void()> callback;
        const char* line;
    };
    const Case cases[] = {
        {"at the end", true, [] { throw std::runtime_error("boom"); }, "[Intro] on_finished callback error: boom"},
        {"when skipping", false, [] { throw std::runtime_error("bang"); }, "[Intro] on_finished callback error: bang"},
        {"not a std::exception", true, [] { throw 42; }, "[Intro] on_finished callback error: unknown error"},
    };
    for (const Case& c : cases) {
        // Frames from the previous case would turn the case without frames into a playing one.
        fs::remove_all(intro);
        fs::create_directory(intro);
        if (c.with_frames)
            add_frames(1);
        events.clear();
        finish = c.callback;
        auto player = make_player();
        // With no frames the intro ends inside start(), so the callback's exception has to be
        // caught there; with a frame it comes from the _tick() below.
        ASSERT_NO_THROW(player->start()) << c.what;
        now += 1.0;
        if (c.with_frames) {
            ASSERT_NO_THROW(player->_tick()) << c.what;
        }
        EXPECT_EQ(events.back(), QString::fromLatin1(c.line)) << c.what;
    }
}

TEST_F(IntroPlayerTest, FrameThatCannotBeDecodedIsLoggedOnceAndThePictureStays)
{
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make_bad;
    };
    // Each entry has a .png name but would mislead a plain read: opening a FIFO waits for a
    // writer, and /dev/zero never ends.
    const Case cases[] = {
        {"damaged file", [](const fs::path& p) { write_file(p, "\x89PNG\r\n\x1a\n damaged"); }},
        {"sub-folder", [](const fs::path& p) { fs::create_directory(p); }},
        {"FIFO", [](const fs::path& p) { mkfifo(p.c_str(), 0600); }},
        {"device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
        {"64 GiB, sparse", [](const fs::path& p) {
             // The signature makes the file look like a PNG at first sight. Growing it by
             // resize_file leaves a hole, so it claims 64 GiB while taking hardly any disk space.
             // The unsigned wide type keeps the shift from overflowing an int.
             write_file(p, "\x89PNG\r\n\x1a\n");
             fs::resize_file(p, std::uintmax_t(64) << 30);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(intro);
        fs::create_directory(intro);
        write_png(intro / "a.png", solid_image(1, 1, colour_of(0)));
        c.make_bad(intro / "b.png");
        write_png(intro / "c.png", solid_image(1, 1, colour_of(2)));
        events.clear();
        now = 1000.0;
        auto player = make_player(10);
        player->start();
        // At 10 frames a second all three times belong to frame 1, the bad one. Frame 0 stays on
        // screen, and the repeated ticks must not log the error again.
        for (double elapsed : {0.1, 0.15, 0.19}) {
            now = 1000.0 + elapsed;
            player->_tick();
            EXPECT_EQ(shown_frame(*player), 0);
        }
        const QString prefix = QStringLiteral("[Intro] Error loading frame %1: ").arg(path_of("b.png"));
        const auto errors = std::ranges::count_if(events, [&](const QString& l) { return l.startsWith(prefix); });
        EXPECT_EQ(errors, 1);
        // Something must follow the prefix, so the log also gives a reason.
        EXPECT_GT(events.back().size(), prefix.size());
        now = 1000.2;
        player->_tick();
        // The bad frame does not stop the intro: at 0.2 s the third file is due and appears.
        EXPECT_EQ(shown_frame(*player), 2);
    }
}

TEST_F(IntroPlayerTest, FirstFrameThatCannotBeDecodedLeavesTheCanvasBlack)
{
    // The leading dot sorts this file before the good frame, so it is the one start() tries to
    // draw.
    write_file(intro / ".hidden.png", "not a picture");
    add_frames(1);
    auto player = make_player();
    player->start();
    // The index moves to the frame that was tried, although no picture came of it.
    EXPECT_EQ(player->current_index, 0);
    EXPECT_FALSE(player->_photo);
    EXPECT_TRUE(picture()->isHidden());
    EXPECT_TRUE(events.back().startsWith(QStringLiteral("[Intro] Error loading frame %1: ").arg(path_of(".hidden.png"))));
}

TEST_F(IntroPlayerTest, FailureInsideStartTakesTheOverlayDownAndPassesOn)
{
    add_frames(2);
    sound_available = true;
    auto player = make_player();
    player->clock = []() -> double { throw std::runtime_error("clock broke"); };
    EXPECT_THROW(player->start(), std::runtime_error);
    EXPECT_FALSE(root.findChild<QFrame*>(QStringLiteral("intro_overlay")));
    EXPECT_FALSE(player->after_id);
    EXPECT_EQ(events.back(), QStringLiteral("stop"));
    // The caller learns of the failure from the exception, so the finish callback is not run as
    // well.
    EXPECT_EQ(std::ranges::count(events, QStringLiteral("finish")), 0);
}

TEST_F(IntroPlayerTest, FailureInALaterTickEndsTheIntroSoThatTheWindowIsNotLeftBlack)
{
    add_frames(2);
    auto player = make_player();
    int readings = 0;
    player->clock = [&readings]() -> double {
        // The first two readings succeed, so start() returns normally and the clock breaks later,
        // in a tick run by the event loop. No caller is there to catch it, so here the finish
        // callback must run.
        if (++readings > 2)
            throw std::runtime_error("clock broke");
        return 1000.0;
    };
    player->start();
    // back() on an empty list is undefined, hence the check before it.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !events.empty() && events.back() == QStringLiteral("finish"); }, 5000));
    EXPECT_FALSE(root.findChild<QFrame*>(QStringLiteral("intro_overlay")));
    EXPECT_FALSE(player->after_id);
}

TEST_F(IntroPlayerTest, DestroyingAPlayingPlayerLeavesNoOverlayNorTimer)
{
    add_frames(2);
    {
        // The player is destroyed at the end of this block, while the intro is still playing.
        auto player = make_player();
        player->start();
    }
    EXPECT_FALSE(root.findChild<QFrame*>(QStringLiteral("intro_overlay")));
    // A timer object may remain under root; what matters is that none of them can still fire into
    // the destroyed player.
    for (QTimer* timer : root.findChildren<QTimer*>())
        EXPECT_FALSE(timer->isActive());
}

}  // namespace
