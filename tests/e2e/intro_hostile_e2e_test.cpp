#include "tests/e2e/e2e_support.h"
#include "tests/e2e/window_ping.h"
#include "tests/support/image_fixtures.h"
#include "tests/support/test_support.h"

#include <QThread>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>

namespace fs = std::filesystem;

namespace {

const QString kTitle = QStringLiteral("Tarnwhistle Orvel Viewer");
const QString kFinished = QStringLiteral("[Init] Intro finished, showing menu.");
constexpr int kFrames = 90;  // three seconds
constexpr int kOtherFiles = 20000;

fs::path frame(const fs::path& intro, int index) { return intro / ("f" + std::to_string(100 + index) + ".png"); }

// Three runs of ten frame slots, a third of a second each, so that late ticks cannot skip a run:
// FIFOs, links to a device and sparse files of 64 GiB, each run hard links to one such entry.
struct HostileRun {
    int first;
    const char* error;
    std::function<void(const fs::path&)> make;
};

const HostileRun kRuns[] = {
    {30, "not a regular file", [](const fs::path& p) { mkfifo(p.c_str(), 0600); }},
    {40, "not a regular file", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
    {50, "larger than 16 MiB", [](const fs::path& p) {
         write_file(p, "\x89PNG\r\n\x1a\n");
         fs::resize_file(p, std::uintmax_t(64) << 30);
     }},
};

// Plain frames, the hostile runs, a FIFO for a soundtrack and many files the intro does not use.
void make_hostile_intro(const fs::path& intro)
{
    fs::create_directory(intro);
    write_png(intro / "plain", solid_image(16, 9, QColor(200, 40, 40)));
    for (int i = 0; i < kFrames; ++i)
        fs::create_hard_link(intro / "plain", frame(intro, i));
    for (const HostileRun& run : kRuns) {
        fs::remove(frame(intro, run.first));
        run.make(frame(intro, run.first));
        for (int i = run.first + 1; i < run.first + 10; ++i) {
            fs::remove(frame(intro, i));
            fs::create_hard_link(frame(intro, run.first), frame(intro, i));
        }
    }
    mkfifo((intro / "theme.wav").c_str(), 0600);
    for (int i = 0; i < kOtherFiles; ++i)
        ::close(::open((intro / ("note" + std::to_string(i) + ".txt")).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600));
}

// The run whose frame the error line names, if any.
const HostileRun* run_named_in(const QString& line, const fs::path& intro)
{
    for (const HostileRun& run : kRuns) {
        for (int i = run.first; i < run.first + 10; ++i) {
            const QString prefix = QStringLiteral("[Intro] Error loading frame %1: ").arg(QString::fromStdString(frame(intro, i).string()));
            if (line == prefix + QLatin1String(run.error))
                return &run;
        }
    }
    return nullptr;
}

TEST(IntroHostileEndToEnd, TheWindowAnswersThroughoutAndTheMenuComesAfter)
{
    TempDir base;
    make_episode_folders(base.path());
    const fs::path intro = base / "Intro";
    make_hostile_intro(intro);
    VirtualDisplay display;
    ViewerRun run(display, link_viewer_into(base.path()));

    const std::optional<QString> window = display.wait_for_window(kTitle, 20000);
    ASSERT_TRUE(window) << run.standard_error().toStdString();
    WindowPing ping(display, *window);
    int slowest = 0;
    while (!run.lines().contains(kFinished) && run.milliseconds_since_start() < 20000) {
        const std::optional<int> answered = ping.round_trip_ms(5000);
        ASSERT_TRUE(answered) << "no answer for 5 s during the intro";
        slowest = std::max(slowest, *answered);
        QThread::msleep(20);
    }
    ASSERT_TRUE(run.lines().contains(kFinished)) << run.lines().join(u'\n').toStdString();
    RecordProperty("slowest_ping_ms", slowest);
    EXPECT_LT(slowest, 500) << "the longest the window left a ping unanswered, in ms";

    const QStringList errors = run.lines().filter(QStringLiteral("[Intro] Error loading frame "));
    for (const QString& line : errors)
        EXPECT_TRUE(run_named_in(line, intro)) << "a plain frame failed, or a hostile one for another reason: "
                                               << line.toStdString();
    for (const HostileRun& hostile : kRuns)
        EXPECT_TRUE(std::ranges::any_of(errors, [&](const QString& line) { return run_named_in(line, intro) == &hostile; }))
            << "no frame error from the run at " << hostile.first;

    // The menu has the focus on its first episode: Space opens it, and it holds no pages.
    display.press_keys(*window, {QStringLiteral("space")});
    EXPECT_TRUE(run.wait_for_line(QStringLiteral("[Open] No PNGs found in Orvel 1."), 10000))
        << run.lines().join(u'\n').toStdString();
}

}  // namespace
