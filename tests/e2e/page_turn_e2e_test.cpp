/*
 * Drives the viewer with real key presses on a virtual screen and judges it by the colours of one
 * row of screen pixels. The suite encodes three large spreads once, and each test copies them into
 * a fresh 31-page episode. Each test then starts its own display and viewer, and open_episode must
 * return before keys are sent, as it waits for the window and for the line that reports the
 * episode open. One test checks that a page prepared during a pause appears soon after the key;
 * the other that the window keeps answering pings while keys pour in.
 */
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/window_ping.h"
#include "tests/support/spread_fixture.h"
#include "tests/support/test_support.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const QString kTitle = QStringLiteral("Tarnwhistle Orvel Viewer");
// Counts the green last page too, so going from the first page to the last takes PAGES - 1 = 30
// turns.
constexpr int PAGES = 31;

// Large comic spreads: the opaque and the transparent one copied to every page, each page a file
// of its own to decode; the last page is marked by a green corner.
class PageTurnEndToEnd : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite; the constructor of each test copies from
    // these files, so they must stay until TearDownTestSuite.
    static void SetUpTestSuite()
    {
        spreads_ = new TempDir;
        save_png(comic_spread(false), *spreads_ / "opaque.png", {1, true});
        save_png(comic_spread(true), *spreads_ / "transparent.png", {1, true});
        // The fill must equal kGreen exactly, since shows_green compares whole pixel values
        // without tolerance.
        save_png(rgb_picture(4000, 2800, [](int, int) { return Rgba{40, 200, 40, 255}; }), *spreads_ / "last.png", {1, true});
    }
    static void TearDownTestSuite() { delete spreads_; }

    PageTurnEndToEnd()
    {
        make_episode_folders(base_.path());
        for (int page = 1; page <= PAGES; ++page) {
            // Page 1 is opaque and page 2 transparent, alternating up to page 30; page 31 is the
            // green one. The first test relies on this order to tell page 2 from page 1 by its
            // gutter.
            const char* source = page == PAGES ? "last.png" : page % 2 ? "opaque.png" : "transparent.png";
            // Only odd numbers are used: page 1 is 1-1.png, page 2 is 1-3.png and page 31 is
            // 1-61.png. Each file counts as one page, as the expected log line shows.
            fs::copy_file(*spreads_ / source, base_ / "Orvel 1" / ("1-" + std::to_string(2 * page - 1) + ".png"));
        }
    }

    // Starts the viewer and opens the first episode with the keyboard.
    QString open_episode(const VirtualDisplay& display, ViewerRun& run)
    {
        const std::optional<QString> window = display.wait_for_window(kTitle, 20000);
        EXPECT_TRUE(window);
        QThread::msleep(500);
        display.press_keys(*window, {QStringLiteral("space")});
        EXPECT_TRUE(run.wait_for_line(QStringLiteral("[Open] Opened Orvel 1 with %1 pages.").arg(PAGES), 10000));
        return window.value_or(QString());
    }

    static TempDir* spreads_;
    TempDir base_;
};

TempDir* PageTurnEndToEnd::spreads_ = nullptr;

const QRgb kBox = qRgb(0x11, 0x11, 0x11);
const QRgb kCanvas = qRgb(0x22, 0x22, 0x22);
const QRgb kGreen = qRgb(40, 200, 40);

// A row across the window's page area, below the top bar.
std::vector<QRgb> page_row(const VirtualDisplay& display, const QString& window)
{
    // The screenshot covers the whole screen, so the row is addressed in screen coordinates
    // through the window's geometry. With a window 1080 high, it lies 648 pixels below the
    // window's top.
    const QRect area = display.window_geometry(window);
    const QImage shot = display.screenshot();
    std::vector<QRgb> row;
    for (int x = area.left(); x <= area.right(); ++x)
        row.push_back(shot.pixel(x, area.top() + area.height() * 3 / 5));
    return row;
}

// True only when more than half of the row is neither box nor canvas: 960 of 1920 pixels is not
// enough, 961 is. An empty row gives false.
bool mostly_picture(const std::vector<QRgb>& row)
{
    const auto picture = std::count_if(row.begin(), row.end(), [](QRgb p) { return p != kBox && p != kCanvas; });
    return picture * 2 > std::ptrdiff_t(row.size());
}

// Page 2's transparent gutter shows the dark box between two halves of picture.
bool shows_gutter(const std::vector<QRgb>& row)
{
    // Narrows the row to the stretch from the first picture pixel to just past the last, so that
    // box pixels in the margins don't count as a gutter. Without any picture pixel, first is the
    // end and last the beginning, and the result is false.
    const auto first = std::find_if(row.begin(), row.end(), [](QRgb p) { return p != kBox && p != kCanvas; });
    const auto last = std::find_if(row.rbegin(), row.rend(), [](QRgb p) { return p != kBox && p != kCanvas; }).base();
    return first < last && std::find(first, last, kBox) != last;
}

bool shows_green(const std::vector<QRgb>& row)
{
    return std::count(row.begin(), row.end(), kGreen) * 2 > std::ptrdiff_t(row.size());
}

// Holding the key down: thirty turns as fast as key repeat gives them.
QStringList thirty_rights(const QString& window)
{
    // Builds one xdotool call that sends Right 30 times, 33 ms apart, about one second in all.
    QStringList args{QStringLiteral("key"), QStringLiteral("--window"), window, QStringLiteral("--delay"), QStringLiteral("33")};
    for (int i = 1; i < PAGES; ++i)
        args << QStringLiteral("Right");
    return args;
}

TEST_F(PageTurnEndToEnd, AfterAPauseTheNextPageIsOnScreenAsTheKeyIsPressed)
{
    VirtualDisplay display({1920, 1080});
    ViewerRun run(display, link_viewer_into(base_.path()));
    const QString window = open_episode(display, run);
    QThread::msleep(3000);  // reading the first page; the next is prepared meanwhile
    const std::vector<QRgb> first = page_row(display, window);
    ASSERT_TRUE(mostly_picture(first));
    ASSERT_FALSE(shows_gutter(first));
    display.press_keys(window, {QStringLiteral("Right")});
    // The turn and its painting must fit into this short wait; a longer one would also pass a page
    // decoded only after the key.
    QThread::msleep(150);
    const std::vector<QRgb> second = page_row(display, window);
    EXPECT_TRUE(mostly_picture(second)) << "page 2's picture is there already";
    EXPECT_TRUE(shows_gutter(second)) << "and it is page 2";
    EXPECT_TRUE(run.lines().filter(QStringLiteral("[Image]")).isEmpty()) << run.lines().join(u'\n').toStdString();
}

TEST_F(PageTurnEndToEnd, HoldingRightKeepsTheWindowAnsweringAndEndsOnTheLastPageWithItsPicture)
{
    VirtualDisplay display({1920, 1080});
    ViewerRun run(display, link_viewer_into(base_.path()));
    const QString window = open_episode(display, run);
    WindowPing ping(display, window);
    // Shows that pings work before any key is sent, so that a missing answer later points to a
    // busy window.
    ASSERT_TRUE(ping.round_trip_ms(5000)) << "the toolkit answers pings";

    QProcess keys;
    keys.setProcessEnvironment(display.environment());
    keys.start(QStringLiteral("xdotool"), thirty_rights(window));
    int slowest = 0;
    while (keys.state() != QProcess::NotRunning) {
        const std::optional<int> answered = ping.round_trip_ms(5000);
        ASSERT_TRUE(answered) << "no answer for 5 s while the keys came";
        slowest = std::max(slowest, *answered);
        // Spaces the pings and lets QProcess notice that xdotool has ended; state() changes only
        // when QProcess gets to handle its events, and the loop depends on it.
        keys.waitForFinished(50);
    }
    RecordProperty("slowest_ping_ms", slowest);
    EXPECT_LT(slowest, 500) << "the longest the window left a ping unanswered, in ms";

    QElapsedTimer clock;
    clock.start();
    // The keys may end before the last picture is ready, so the screen is polled for up to 20 s.
    while (!shows_green(page_row(display, window)) && clock.elapsed() < 20000)
        QThread::msleep(200);
    EXPECT_TRUE(shows_green(page_row(display, window))) << "the last page with its picture";
}

}  // namespace
