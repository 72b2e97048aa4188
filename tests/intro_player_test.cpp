/*
 * Steps an intro player through its life and checks what it draws, logs and leaves behind. The
 * fixture gives the player a clock that reads a plain number and a sound stub, and the log, the
 * stub and the finish callback write to one shared list, so a test can compare the order of side
 * effects as well as their presence. Most tests write frames, call start(), move the number on and
 * call _tick() by hand; two let the event loop run the ticks. Sound availability must be set
 * before the player is made, because it is copied then.
 */
#include "intro_player/intro_player.h"

#include "tests/image_fixtures.h"
#include "tests/qt_printers.h"
#include "tests/test_support.h"

#include <QFrame>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <stdexcept>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

using Events = std::vector<QString>;

// The red channel carries the frame number, so an index can be read back from a drawn pixel. It
// works up to 25, which gives red 250; 26 would give 260, outside the range of a colour channel.
QColor colour_of(int index) { return QColor(10 * index, 200, 100); }

class IntroPlayerTest : public testing::Test {
protected:
    // The member initialisers have run by now, so `intro` already holds its path inside the
    // temporary folder. The 900 × 520 size is the one the placement numbers in the overlay test
    // are worked out from.
    IntroPlayerTest()
    {
        fs::create_directory(intro);
        root.resize(900, 520);
    }

    // The finish callback is wrapped in a lambda that looks up `finish` when it runs, so a test
    // may replace `finish` after the player exists. `play_error` is likewise read at the moment of
    // the play request. The player gets a pointer to `root`, so it has to be destroyed before the
    // fixture.
    std::unique_ptr<IntroPlayer> make_player(double fps = 30)
    {
        auto player = std::make_unique<IntroPlayer>(
            &root, intro, [this] { finish(); }, [this](const QString& line) { events.push_back(line); }, fps);
        // Reads `now` afresh at each call; assigning to `now` is all a test needs to do to move
        // time.
        player->clock = [this] { return now; };
        player->sound.available = sound_available;
        player->sound.play_async = [this](const fs::path& path) {
            events.push_back(QStringLiteral("play ") + text(path));
            return play_error;
        };
        player->sound.stop = [this] { events.push_back(QStringLiteral("stop")); };
        return player;
    }

    // Frames f00.png, f01.png, ... of one pixel each, every one its own colour.
    void add_frames(int count, QSize size = {1, 1})
    {
        for (int i = 0; i < count; ++i)
            write_png(intro / QStringLiteral("f%1.png").arg(i, 2, 10, QLatin1Char('0')).toStdString(),
                      solid_image(size.width(), size.height(), colour_of(i)));
    }

    // The overlay does not exist before start(), so its destruction can be watched only from here
    // on. `frame` is still null when start() skipped the intro. The destroyed signal puts the
    // teardown into the same list as the sound stop and the finish callback, which makes their
    // order testable.
    void start_and_watch_overlay(IntroPlayer& player)
    {
        player.start();
        if (player.frame) {
            QObject::connect(player.frame, &QObject::destroyed, [this] { events.push_back(QStringLiteral("overlay down")); });
        }
    }

    static QString text(const fs::path& path) { return QString::fromStdString(path.string()); }
    QString path_of(const std::string& name) const { return text(intro / name); }
    // Folder and tail go in through one arg() call, so a percent sign followed by a digit in the
    // folder's path is not taken for a placeholder.
    QString loaded_line(int count, const char* tail) const
    {
        return QStringLiteral("[Intro] Loaded %1 frames from %2 %3").arg(count).arg(text(intro), QLatin1String(tail));
    }

    // Index of the frame whose colour the picture shows, or -1.
    static int shown_frame(const IntroPlayer& player)
    {
        if (!player._photo)
            return -1;
        // One pixel is enough, because the frames this is used on are of a single colour and
        // enlarging keeps it.
        const QColor shown = player._photo->toImage().pixelColor(0, 0);
        // Covers the indices for which colour_of() gives a valid colour, red 0 to 250.
        for (int i = 0; i < 26; ++i) {
            if (colour_of(i) == shown)
                return i;
        }
        return -1;
    }

    // Found by object name below the root, so the result is null while no overlay is up.
    QLabel* picture() const { return root.findChild<QLabel*>(QStringLiteral("intro_picture")); }

    std::function<void()> finish = [this] { events.push_back(QStringLiteral("finish")); };
    // Declared before `intro`, which is initialised from it.
    TempDir dir;
    fs::path intro = dir / "Intro";
    QWidget root;
    // Starting at 1000 and not at 0 makes a forgotten subtraction of the start time show up: 1000
    // s is past the end of any intro used here.
    double now = 1000.0;
    Events events;
    bool sound_available = false;
    std::optional<std::string> play_error;
};

// The frame due is the whole part of elapsed time × rate: at 10 fps, 0.35 s gives 3, so frame 2 is
// skipped, and 0.39 s still gives 3, so nothing is drawn again. At 30 fps, 0.2 s gives 6.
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
        // The scenarios differ in frame count, and files left from the previous one would be
        // counted as frames.
        fs::remove_all(intro);
        fs::create_directory(intro);
        add_frames(s.frames);
        now = 1000.0;
        auto player = make_player(s.fps);
        player->start();
        EXPECT_EQ(player->current_index, 0);
        EXPECT_EQ(shown_frame(*player), 0);
        for (const Step& step : s.steps) {
            // Steps lying exactly on a frame boundary work because the sum rounds upwards: 1000.1
            // − 1000.0 comes out slightly above 0.1, so × 10 reaches 1 and does not stop just
            // short of it.
            now = 1000.0 + step.elapsed;
            // The key changes when the pixmap is replaced or its contents change. Comparing it
            // detects a needless redraw of the same frame, which the colour alone could not show.
            const qint64 before = player->_photo->cacheKey();
            player->_tick();
            EXPECT_EQ(player->current_index, step.current_index) << step.elapsed;
            const bool drew = player->_photo->cacheKey() != before;
            EXPECT_EQ(drew ? shown_frame(*player) : -1, step.drawn) << step.elapsed;
        }
        // One millisecond after the last frame's time is up: 5 frames at 10 fps end at 0.5 s, so
        // this tick comes at 0.501 s.
        now = 1000.0 + s.frames / s.fps + 0.001;
        player->_tick();
        EXPECT_EQ(events.back(), QStringLiteral("finish"));
        events.clear();
    }
}

// Ticks are called by hand while the one scheduled before is still pending. The count of active
// timers must stay at one, so a tick has to replace the pending timer and not add a second chain
// of ticks beside it.
TEST_F(IntroPlayerTest, OnePreciseFiveMillisecondTickIsPendingUntilTheEnd)
{
    add_frames(3);
    auto player = make_player();
    const auto active_timers = [this] {
        int active = 0;
        // The search takes in timers at any depth below the root. One that was stopped but not yet
        // deleted would be found too, hence the test for being active.
        for (QTimer* timer : root.findChildren<QTimer*>())
            active += timer->isActive() ? 1 : 0;
        return active;
    };
    player->start();
    for (double elapsed : {0.0, 0.01, 0.04, 0.05}) {
        now = 1000.0 + elapsed;
        player->_tick();
        ASSERT_TRUE(player->after_id);
        EXPECT_TRUE(player->after_id->isSingleShot());
        EXPECT_EQ(player->after_id->interval(), 5);
        EXPECT_EQ(player->after_id->timerType(), Qt::PreciseTimer);
        EXPECT_EQ(active_timers(), 1);
    }
    // Three frames at 30 fps last 0.1 s, so this tick is the one that ends the intro and must
    // schedule nothing further.
    now = 1000.1;
    player->_tick();
    EXPECT_FALSE(player->after_id);
    EXPECT_EQ(active_timers(), 0);
}

// Built without make_player(), so the player keeps its own clock and sound, and the empty function
// stands for no log at all. With no WAV in the folder, no sound is started.
TEST_F(IntroPlayerTest, TheEventLoopPlaysTheIntroToItsEndOnTheRealClock)
{
    add_frames(3);
    IntroPlayer player(&root, intro, [this] { events.push_back(QStringLiteral("finish")); }, {}, 30);
    // Taken before start(), so the measured span cannot come out shorter than the intro itself: 3
    // frames at 30 fps give the 0.1 s checked below.
    const double started = steady_seconds();
    player.start();
    // Runs the event loop until the callback has fired. The 5 s limit turns a stuck intro into a
    // failure and not a hang.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !events.empty(); }, 5000));
    EXPECT_GE(steady_seconds() - started, 0.1);
    EXPECT_EQ(player.current_index, 2);
    EXPECT_FALSE(player.frame);
}

// The rate is printed without trailing zeros and the length rounded to one decimal. Exact halves
// go to the even digit: 1 frame at 4 fps is 0.25 s and prints 0.2, while 3 frames are 0.75 s and
// print 0.8.
TEST_F(IntroPlayerTest, SummaryLineGivesCountRateAndSecondsWithOneDecimal)
{
    struct Case {
        int frames;
        double fps;
        const char* tail;
    };
    const Case cases[] = {
        {1, 30, "(30 fps, ~0.0s)"},   {90, 30, "(30 fps, ~3.0s)"}, {3, 29.97, "(29.97 fps, ~0.1s)"},
        {1, 4, "(4 fps, ~0.2s)"},     {3, 4, "(4 fps, ~0.8s)"},    {2, 12.5, "(12.5 fps, ~0.2s)"},
    };
    for (const Case& c : cases) {
        fs::remove_all(intro);
        fs::create_directory(intro);
        // One frame is encoded and the rest are copies of it. Only the count matters here, and 90
        // separate frames would run past the colours that colour_of() can give.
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

// With nothing to show, start() itself runs the finish callback. The whole event list is compared,
// so a play or stop request would fail the test even though sound is available.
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
    sound_available = true;
    for (const Case& c : cases) {
        fs::remove_all(intro);
        fs::create_directory(intro);
        // Works on a folder that was just emptied, which is why the empty-folder case has nothing
        // to prepare.
        c.prepare(intro);
        events.clear();
        auto player = make_player();
        player->start();
        EXPECT_EQ(events, (Events{QString::fromLatin1(c.line).arg(text(intro)), QStringLiteral("finish")})) << c.what;
        EXPECT_FALSE(root.findChild<QFrame*>(QStringLiteral("intro_overlay"))) << c.what;
        EXPECT_FALSE(player->start_time) << c.what;
    }
}

// The expected order is the summary, the sound lines, the stop request, the overlay's destruction
// and then the callback. Stop is sent even when no WAV was found or the play request failed; it is
// left out only when sound is not available.
TEST_F(IntroPlayerTest, SoundtrackLinesAndStopRequestForEveryCase)
{
    struct Case {
        const char* what;
        bool available;
        std::vector<std::string> wavs;
        std::optional<std::string> play_error;
        Events sound_lines;  // %1 stands for the intro folder
        bool stop_sent;
    };
    const Case cases[] = {
        {"not available", false, {"theme.wav"}, {},
         {"[Intro] Sound playback not available or not on Windows, intro will be silent."}, false},
        {"no WAV", true, {}, {}, {"[Intro] No WAV found in Intro/, intro will be silent."}, true},
        {"started", true, {"theme.wav"}, {},
         {"play %1/theme.wav", "[Intro] Audio playback started from: %1/theme.wav"}, true},
        {"upper case sorts first", true, {"b.wav", "A.WAV"}, {},
         {"play %1/A.WAV", "[Intro] Audio playback started from: %1/A.WAV"}, true},
        {"suffix in mixed case", true, {"Theme.Wav"}, {},
         {"play %1/Theme.Wav", "[Intro] Audio playback started from: %1/Theme.Wav"}, true},
        {"play request fails", true, {"theme.wav"}, "device busy",
         {"play %1/theme.wav", "[Intro] Audio error, continuing without sound: device busy"}, true},
    };
    for (const Case& c : cases) {
        fs::remove_all(intro);
        fs::create_directory(intro);
        add_frames(1);
        for (const std::string& wav : c.wavs)
            write_file(intro / wav, "RIFF");
        // Must come before make_player(), which copies the value into the player.
        sound_available = c.available;
        play_error = c.play_error;
        events.clear();
        auto player = make_player();
        start_and_watch_overlay(*player);
        // A single frame at 30 fps lasts about 33 ms, so one second later the next tick ends the
        // intro.
        now += 1.0;
        player->_tick();

        Events expected{loaded_line(1, "(30 fps, ~0.0s)")};
        // replace() leaves a line without the placeholder as it is, where arg() would print a
        // warning about a missing argument.
        for (const QString& line : c.sound_lines)
            expected.push_back(QString(line).replace(QStringLiteral("%1"), text(intro)));
        if (c.stop_sent)
            expected.push_back(QStringLiteral("stop"));
        expected.push_back(QStringLiteral("overlay down"));
        expected.push_back(QStringLiteral("finish"));
        EXPECT_EQ(events, expected) << c.what;
    }
}

// The sound facility opens the file itself; a FIFO would hold it, and the intro, for ever.
TEST_F(IntroPlayerTest, ASoundtrackThatIsNotARegularFileIsRefusedBeforePlaying)
{
    add_frames(1);
    // The name ends in .wav like a real soundtrack, so it is chosen as one and the file type is
    // what has to turn it down.
    ASSERT_EQ(mkfifo((intro / "theme.wav").c_str(), 0600), 0);
    sound_available = true;
    auto player = make_player();
    player->start();
    // The sound stub would have put a "play" line in second place, so finding the error there
    // proves that playing was not requested.
    const Events expected{loaded_line(1, "(30 fps, ~0.0s)"),
                          QStringLiteral("[Intro] Audio error, continuing without sound: not a regular file")};
    // Guards the iterator range below, which reads two events from the list.
    ASSERT_GE(events.size(), expected.size());
    EXPECT_EQ(Events(events.begin(), events.begin() + 2), expected);
}

// The checks sit inside the callback because the state at that very moment counts: a callback that
// builds the main window must not find the overlay above it or a tick still pending.
TEST_F(IntroPlayerTest, OverlayIsGoneWhenTheFinishCallbackRuns)
{
    add_frames(2);
    sound_available = true;
    auto player = make_player();
    bool checked = false;
    finish = [&] {
        EXPECT_FALSE(root.findChild<QFrame*>(QStringLiteral("intro_overlay")));
        EXPECT_FALSE(player->frame);
        EXPECT_FALSE(player->canvas);
        EXPECT_FALSE(player->_photo);
        EXPECT_FALSE(player->after_id);
        // This replacement callback records nothing itself, so the last entry is the one made just
        // before it ran.
        EXPECT_EQ(events.back(), QStringLiteral("stop"));
        checked = true;
    };
    player->start();
    // Two and a half frame times after the start, past the end of a two-frame intro.
    now += 2.5 / 30;
    player->_tick();
    // Without this the test would pass if the callback had not run at all.
    EXPECT_TRUE(checked);
}

// The exception must not leave the player on either route: with frames the callback runs from
// _tick(), without them from start(). A thrown int has no message to log, so a fixed text takes
// its place.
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
        fs::remove_all(intro);
        fs::create_directory(intro);
        if (c.with_frames)
            add_frames(1);
        events.clear();
        finish = c.callback;
        auto player = make_player();
        ASSERT_NO_THROW(player->start()) << c.what;
        now += 1.0;
        // Without frames the callback has already run inside start(), so there is no tick to make.
        if (c.with_frames) {
            ASSERT_NO_THROW(player->_tick()) << c.what;
        }
        EXPECT_EQ(events.back(), QString::fromLatin1(c.line)) << c.what;
    }
}

// A 320 × 180 frame fits 900 × 520 twice, giving 640 × 360 at (130, 80). At 1200 × 700 it fits
// three times, giving 960 × 540 at (120, 80), but that size is used only from the next drawn frame
// on.
TEST_F(IntroPlayerTest, OverlayCoversTheRootAndFollowsItsSize)
{
    write_png(intro / "a.png", solid_image(320, 180, colour_of(0)));
    write_png(intro / "b.png", solid_image(320, 180, colour_of(1)));
    auto player = make_player();
    player->start();
    QFrame* overlay = root.findChild<QFrame*>(QStringLiteral("intro_overlay"));
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay, player->frame);
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(overlay->geometry(), root.rect());
    EXPECT_EQ(player->canvas->objectName(), QStringLiteral("intro_canvas"));
    EXPECT_EQ(player->canvas->geometry(), overlay->rect());
    EXPECT_EQ(picture()->geometry(), QRect(130, 80, 640, 360)) << "first frame measured against the real size";

    // No event loop runs between this and the checks, so overlay and canvas have to follow within
    // the resize itself.
    root.resize(1200, 700);
    EXPECT_EQ(overlay->geometry(), QRect(0, 0, 1200, 700));
    EXPECT_EQ(player->canvas->size(), QSize(1200, 700));
    EXPECT_EQ(picture()->geometry(), QRect(130, 80, 640, 360)) << "the frame on screen is not redrawn";

    // One and a half frame times makes frame 1 due; a tick with frame 0 still due would draw
    // nothing.
    now += 1.5 / 30;
    player->_tick();
    EXPECT_EQ(picture()->geometry(), QRect(120, 80, 960, 540));
}

TEST_F(IntroPlayerTest, OverlayAndCanvasAreBlackAndWithoutBorder)
{
    add_frames(1);
    auto player = make_player();
    player->start();
    // A braced list in a range-for needs one element type, so the frame pointer is cast to the
    // base class.
    for (QWidget* widget : {static_cast<QWidget*>(player->frame.data()), player->canvas.data()}) {
        // The palette's window colour alone is not enough: a child widget paints it over its area
        // only when it fills its background by itself.
        EXPECT_TRUE(widget->autoFillBackground()) << widget->objectName().toStdString();
        EXPECT_EQ(widget->palette().color(QPalette::Window), QColor(Qt::black)) << widget->objectName().toStdString();
    }
    EXPECT_EQ(player->frame->frameWidth(), 0);
    EXPECT_EQ(player->frame->contentsRect(), player->canvas->geometry());
}

// Each edge is half the canvas minus half the picture, both halves rounded down. For 641 × 1 in
// 901 × 520 that is 450 − 320 = 130 and 260 − 0 = 260; halving the difference of the heights, 519,
// would give 259. A picture larger than the canvas gets a negative edge and is cut off evenly.
TEST_F(IntroPlayerTest, FrameIsEnlargedByAWholeFactorAndCentred)
{
    struct Case {
        QSize canvas;
        QSize frame;
        QRect placed;
    };
    const Case cases[] = {
        {{900, 520}, {320, 180}, {130, 80, 640, 360}},   // scale 2, centre (450, 260)
        {{900, 520}, {1000, 200}, {-50, 160, 1000, 200}},  // scale 1, cut off on both sides
        {{1920, 1080}, {320, 180}, {0, 0, 1920, 1080}},
        {{901, 521}, {3, 3}, {191, 1, 519, 519}},
        {{901, 520}, {641, 1}, {130, 260, 641, 1}},
        {{10, 4}, {4, 3}, {0, 2, 16, 12}},  // a canvas not laid out yet counts as 16 × 16
    };
    write_png(intro / "a.png", solid_image(1, 1, colour_of(0)));
    auto player = make_player();
    player->start();
    for (const Case& c : cases) {
        // _show_frame() reads the file again, so overwriting the one frame tries a new size
        // without a new player.
        write_png(intro / "a.png", solid_image(c.frame.width(), c.frame.height(), colour_of(1)));
        player->canvas->resize(c.canvas);
        player->_show_frame(0);
        EXPECT_EQ(picture()->geometry(), c.placed) << c.canvas.width() << "x" << c.canvas.height();
        // The pixmap already has its enlarged size, so the label does not have to scale it.
        EXPECT_EQ(player->_photo->size(), c.placed.size());
    }
}

// Each channel is channel × alpha / 255 rounded to nearest: 200 at alpha 128 is (25600 + 127) /
// 255 = 100. Alpha 1 on white gives 1 and not 0, which shows up any loss in an intermediate step.
TEST_F(IntroPlayerTest, SemiTransparentPixelsShowExactlyAsOverBlack)
{
    const QColor colours[] = {QColor(200, 100, 50, 128), QColor(255, 255, 255, 1), QColor(99, 180, 255, 127)};
    QImage source(3, 1, QImage::Format_RGBA8888);
    for (int x = 0; x < 3; ++x)
        source.setPixelColor(x, 0, colours[x]);
    write_png(intro / "a.png", source);
    auto player = make_player();
    player->start();
    player->canvas->resize(45, 20);  // scale 15: 45 × 15 at (0, 3)
    player->_show_frame(0);
    // Grabs the painted canvas and not the pixmap, so the label's own drawing and the black around
    // it are checked too.
    const QImage shown = player->canvas->grab().toImage();
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 45; ++x) {
            QRgb expected = qRgb(0, 0, 0);
            if (y >= 3 && y < 18) {
                const QColor c = colours[x / 15];
                const auto over = [&c](int channel) { return (channel * c.alpha() + 127) / 255; };
                expected = qRgb(over(c.red()), over(c.green()), over(c.blue()));
            }
            // The mask drops the top byte, which holds no colour and may differ between image
            // formats.
            ASSERT_EQ(shown.pixel(x, y) & 0xFFFFFF, expected & 0xFFFFFF) << x << "," << y;
        }
    }
}

// A new frame is written into the buffer that is not on screen, so frames 0 and 2 share one
// address and frames 1 and 3 the other.
TEST_F(IntroPlayerTest, FramesOfOneSizeTakeTurnsInTwoBuffers)
{
    add_frames(4);
    auto player = make_player(10);
    player->start();
    std::vector<const uchar*> memory;
    for (double elapsed : {0.11, 0.21, 0.31}) {
        // Only the address is kept. Holding on to the image would keep its memory shared, and a
        // buffer with a second holder cannot be reused.
        memory.push_back(player->_photo->toImage().constBits());
        now = 1000.0 + elapsed;
        player->_tick();
    }
    memory.push_back(player->_photo->toImage().constBits());
    EXPECT_NE(memory[0], memory[1]);
    EXPECT_EQ(memory[0], memory[2]);
    EXPECT_EQ(memory[1], memory[3]);
    EXPECT_EQ(shown_frame(*player), 3);
}

// The three ticks at 0.1, 0.15 and 0.19 s all find frame 1 due, yet one error line may appear. The
// bad file keeps its place in the sequence: at 0.2 s frame 2 is drawn, not frame 1's neighbour
// early.
TEST_F(IntroPlayerTest, FrameThatCannotBeDecodedIsLoggedOnceAndThePictureStays)
{
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make_bad;
    };
    const Case cases[] = {
        {"damaged file", [](const fs::path& p) { write_file(p, "\x89PNG\r\n\x1a\n damaged"); }},
        {"sub-folder", [](const fs::path& p) { fs::create_directory(p); }},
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
        for (double elapsed : {0.1, 0.15, 0.19}) {
            now = 1000.0 + elapsed;
            player->_tick();
            EXPECT_EQ(shown_frame(*player), 0);
        }
        const QString prefix = QStringLiteral("[Intro] Error loading frame %1: ").arg(path_of("b.png"));
        const auto errors = std::ranges::count_if(events, [&](const QString& l) { return l.startsWith(prefix); });
        EXPECT_EQ(errors, 1);
        // Something must follow the prefix, so the line gives a reason and not just the path.
        EXPECT_GT(events.back().size(), prefix.size());
        now = 1000.2;
        player->_tick();
        EXPECT_EQ(shown_frame(*player), 2);
    }
}

TEST_F(IntroPlayerTest, FirstFrameThatCannotBeDecodedLeavesTheCanvasBlack)
{
    // A dot sorts before the letter f, so this file becomes frame 0. Names starting with a dot
    // therefore count as frames.
    write_file(intro / ".hidden.png", "not a picture");
    add_frames(1);
    auto player = make_player();
    player->start();
    EXPECT_EQ(player->current_index, 0);
    EXPECT_FALSE(player->_photo);
    EXPECT_TRUE(picture()->isHidden());
    EXPECT_TRUE(events.back().startsWith(QStringLiteral("[Intro] Error loading frame %1: ").arg(path_of(".hidden.png"))));
}

// The caller of start() gets the exception and so learns of the failure; the finish callback must
// then not run as well. The overlay has to be gone and the sound stopped before the exception
// leaves.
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
    EXPECT_EQ(std::ranges::count(events, QStringLiteral("finish")), 0);
}

// Two readings succeed and the third throws, which has to happen in a tick run by the event loop,
// where no caller could catch it. The clock stands still at 1000, so the intro cannot end by time
// and "finish" can come only from handling the failure.
TEST_F(IntroPlayerTest, FailureInALaterTickEndsTheIntroSoThatTheWindowIsNotLeftBlack)
{
    add_frames(2);
    auto player = make_player();
    int readings = 0;
    player->clock = [&readings]() -> double {
        if (++readings > 2)
            throw std::runtime_error("clock broke");
        return 1000.0;
    };
    player->start();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !events.empty() && events.back() == QStringLiteral("finish"); }, 5000));
    EXPECT_FALSE(root.findChild<QFrame*>(QStringLiteral("intro_overlay")));
    EXPECT_FALSE(player->after_id);
}

// The player is destroyed with a tick pending. No event loop runs before the checks, so the
// overlay must be deleted at once and not by a deferred delete; a timer may still exist under the
// root, but not be active.
TEST_F(IntroPlayerTest, DestroyingAPlayingPlayerLeavesNoOverlayNorTimer)
{
    add_frames(2);
    {
        auto player = make_player();
        player->start();
    }
    EXPECT_FALSE(root.findChild<QFrame*>(QStringLiteral("intro_overlay")));
    for (QTimer* timer : root.findChildren<QTimer*>())
        EXPECT_FALSE(timer->isActive());
}

}  // namespace
