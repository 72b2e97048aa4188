/*
 * Drives an intro player through its frame timing, its one repeating tick, its summary line and
 * its reasons to skip. In most tests the fixture's `now` stands in for the clock: a test moves it,
 * calls `_tick()` by hand and compares the frame index, the picture or the entries in `events`.
 * One test leaves the clock alone and lets the event loop run the intro. The `intro` folder and
 * `events` are shared with the fixture, so tests that loop over cases rebuild the folder and clear
 * the list between players.
 */
#include "tests/support/intro_player_fixture.h"

#include <QFrame>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// The index due is the elapsed time multiplied by the rate, rounded down: 0.35 s at 10 fps gives
// 3.5, so frame 3 is drawn and frame 2 is passed over.
TEST_F(IntroPlayerTest, TickDrawsTheFrameDueByTheClockAndSkipsLateOnes)
{
    struct Step {
        double elapsed;
        int current_index;
        int drawn;  // -1: nothing drawn by this tick
    };
    struct Scenario {
        const char* what;
        double fps;
        int frames;
        std::vector<Step> steps;
    };
    const Scenario scenarios[] = {
        {"on time and late",
         10,
         5,
         {{0.05, 0, -1}, {0.1, 1, 1}, {0.199, 1, -1}, {0.35, 3, 3}, {0.39, 3, -1}, {0.41, 4, 4}}},
        {"a 200 ms stall jumps six frames", 30, 20, {{0.01, 0, -1}, {0.2, 6, 6}, {0.21, 6, -1}, {0.234, 7, 7}}},
    };
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.what);
        fs::remove_all(intro);
        fs::create_directory(intro);
        add_frames(s.frames);
        now = 1000.0;
        auto player = make_player(s.fps);
        player->start();
        EXPECT_EQ(player->current_index, 0);
        EXPECT_EQ(shown_frame(*player), 0);
        for (const Step& step : s.steps) {
            now = 1000.0 + step.elapsed;
            // A pixmap's cache key changes when its contents are replaced, so comparing the keys
            // tells a redraw from a tick that left the picture alone.
            const qint64 before = player->_photo->cacheKey();
            player->_tick();
            EXPECT_EQ(player->current_index, step.current_index) << step.elapsed;
            const bool drew = player->_photo->cacheKey() != before;
            EXPECT_EQ(drew ? shown_frame(*player) : -1, step.drawn) << step.elapsed;
        }
        // One millisecond past the last frame's share of time: 5 frames at 10 fps end at 0.5 s,
        // and this tick comes at 0.501 s.
        now = 1000.0 + s.frames / s.fps + 0.001;
        player->_tick();
        EXPECT_EQ(events.back(), QStringLiteral("finish"));
        // Without this, `back()` could find the finish of the previous scenario.
        events.clear();
    }
}

TEST_F(IntroPlayerTest, OnePreciseFiveMillisecondTickIsPendingUntilTheEnd)
{
    add_frames(3);
    auto player = make_player();
    // Stopped timers may still be children of `root`, so only the active ones count.
    const auto active_timers = [this] {
        int active = 0;
        for (QTimer* timer : root.findChildren<QTimer*>())
            active += timer->isActive() ? 1 : 0;
        return active;
    };
    player->start();
    const QTimer* first = player->after_id;
    // At 30 fps these times fall in frames 0, 0, 1 and 1, so the timer is checked after ticks that
    // change the frame and after ticks that do not.
    for (double elapsed : {0.0, 0.01, 0.04, 0.05}) {
        now = 1000.0 + elapsed;
        player->_tick();
        ASSERT_TRUE(player->after_id);
        EXPECT_EQ(player->after_id, first) << "one timer serves every tick";
        EXPECT_TRUE(player->after_id->isSingleShot());
        EXPECT_EQ(player->after_id->interval(), 5);
        EXPECT_EQ(player->after_id->timerType(), Qt::PreciseTimer);
        EXPECT_EQ(active_timers(), 1);
    }
    // Three frames at 30 fps last 0.1 s, so this tick ends the intro.
    now = 1000.1;
    player->_tick();
    EXPECT_FALSE(player->after_id);
    EXPECT_EQ(active_timers(), 0);
}

TEST_F(IntroPlayerTest, TheEventLoopPlaysTheIntroToItsEndOnTheRealClock)
{
    add_frames(3);
    IntroPlayer player(&root, intro, [this] { events.push_back(QStringLiteral("finish")); }, {}, 30);
    // Read before `start()`, so the measured span cannot come out shorter than the playing time of
    // 3 / 30 = 0.1 s.
    const double started = steady_seconds();
    player.start();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !events.empty(); }, 5000));
    EXPECT_GE(steady_seconds() - started, 0.1);
    EXPECT_EQ(player.current_index, 2);
    EXPECT_FALSE(player.frame);
}

// Ten thousand names cost a listing; each frame is read only when it is due, never all at start.
TEST_F(IntroPlayerTest, FramesOfALongIntroAreReadOneByOneWhenDue)
{
    constexpr int frames = 10000;
    // Padding to five digits makes the order of names the order of numbers: 7 becomes f00007.png.
    const auto name = [](int i) { return QStringLiteral("f%1.png").arg(i, 5, 10, QLatin1Char('0')).toStdString(); };
    write_png(intro / name(0), solid_image(1, 1, colour_of(0)));
    // Hard links give this one damaged file 9999 names without copying it. A frame that is read
    // therefore betrays itself by an error line.
    write_file(dir / "damaged", "\x89PNG\r\n\x1a\n damaged");
    for (int i = 1; i < frames; ++i)
        fs::create_hard_link(dir / "damaged", intro / name(i));
    auto player = make_player();
    player->start();
    // 10000 / 30 is 333.3 s. The absence of error lines shows that no damaged frame was read at
    // the start.
    EXPECT_EQ(events, (Events{loaded_line(frames, "(30 fps, ~333.3s)"),
                              QStringLiteral("[Intro] Sound playback not available or not on Windows, intro will be silent.")}));
    EXPECT_EQ(shown_frame(*player), 0);
    events.clear();
    // Half a frame past 5000, so that rounding in the division cannot give 4999.
    now += 5000.5 / 30;
    player->_tick();
    // A single line means that frames 1 to 4999 were skipped without being read.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(events[0].startsWith(QStringLiteral("[Intro] Error loading frame %1: ").arg(path_of(name(5000)))));
}

TEST_F(IntroPlayerTest, SummaryLineGivesCountRateAndSecondsWithOneDecimal)
{
    struct Case {
        int frames;
        double fps;
        const char* tail;
    };
    // The quarters are exact ties and go to the even digit: 1 / 4 = 0.25 gives 0.2, while 3 / 4 =
    // 0.75 gives 0.8.
    const Case cases[] = {
        {1, 30, "(30 fps, ~0.0s)"},   {90, 30, "(30 fps, ~3.0s)"}, {3, 29.97, "(29.97 fps, ~0.1s)"},
        {1, 4, "(4 fps, ~0.2s)"},     {3, 4, "(4 fps, ~0.8s)"},    {2, 12.5, "(12.5 fps, ~0.2s)"},
    };
    for (const Case& c : cases) {
        fs::remove_all(intro);
        fs::create_directory(intro);
        add_frames(std::min(c.frames, 1));
        for (int i = 1; i < c.frames; ++i)
            fs::copy_file(intro / "f00.png", intro / ("g" + std::to_string(i) + ".png"));
        events.clear();
        auto player = make_player(c.fps);
        player->start();
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.front(), loaded_line(c.frames, c.tail));
    }
}

TEST_F(IntroPlayerTest, SkipsBeforeBuildingAnythingWithoutFolderOrFrames)
{
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> prepare;
        const char* line;
    };
    const Case cases[] = {
        {"no folder", [](const fs::path& p) { fs::remove_all(p); }, "[Intro] Intro folder not found, skipping: %1"},
        {"a regular file", [](const fs::path& p) { fs::remove_all(p); write_file(p, "x"); },
         "[Intro] Intro folder not found, skipping: %1"},
        {"an empty folder", [](const fs::path&) {}, "[Intro] No PNG frames in %1, skipping intro."},
        {"only a WAV", [](const fs::path& p) { write_file(p / "theme.wav", "RIFF"); },
         "[Intro] No PNG frames in %1, skipping intro."},
    };
    // Sound is on offer, so the folder with only a WAV is skipped for want of frames and not for
    // want of sound.
    sound_available = true;
    for (const Case& c : cases) {
        fs::remove_all(intro);
        fs::create_directory(intro);
        c.prepare(intro);
        events.clear();
        auto player = make_player();
        player->start();
        // Comparing the whole list also fixes the order: the reason first, then the finish, and
        // nothing else.
        EXPECT_EQ(events, (Events{QString::fromLatin1(c.line).arg(text(intro)), QStringLiteral("finish")})) << c.what;
        EXPECT_FALSE(root.findChild<QFrame*>(QStringLiteral("intro_overlay"))) << c.what;
        EXPECT_FALSE(player->start_time) << c.what;
    }
}

}  // namespace
