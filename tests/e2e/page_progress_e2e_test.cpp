#include "tests/e2e/e2e_support.h"
#include "tests/e2e/window_ping.h"
#include "tests/support/test_support.h"

#include <QElapsedTimer>
#include <QImage>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>

namespace fs = std::filesystem;

namespace {

const QString kTitle = QStringLiteral("Tarnwhistle Orvel Viewer");
const QRgb kBox = qRgb(0x11, 0x11, 0x11);
const QRgb kCanvas = qRgb(0x22, 0x22, 0x22);
constexpr int kGrey = 90;

// What the window shows of a page: the box's own pixels, and whether something other than the box
// and the canvas lies along the box's bottom edge, where the bar goes.
struct PageLook {
    QRect box;
    bool bar = false;
    bool picture = false;
};

PageLook look_at_page(const VirtualDisplay& display, const QRect& window)
{
    const QImage shot = display.screenshot().copy(window);
    PageLook look;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (shot.pixel(x, y) == kBox)
                look.box |= QRect(x, y, 1, 1);
    if (look.box.isEmpty())
        return look;
    const int below = std::min(look.box.bottom() + 2, shot.height() - 1);
    int other = 0;
    for (int x = look.box.left(); x <= look.box.right(); ++x)
        other += shot.pixel(x, below) != kBox && shot.pixel(x, below) != kCanvas ? 1 : 0;
    look.bar = other * 2 > look.box.width();
    look.picture = shot.pixel(look.box.center()) == qRgb(kGrey, kGrey, kGrey);
    return look;
}

// A wide, short page, so that the picture leaves the bottom of its box bare, and large enough that
// preparing it takes longer than the bar's delay on any machine the tests run on.
TEST(PageProgressEndToEnd, ASlowPageShowsTheBarWhileTheWindowAnswersThenItsPicture)
{
    TempDir base;
    make_episode_folders(base.path());
    QImage page(28000, 5600, QImage::Format_Grayscale8);
    page.fill(kGrey);
    ASSERT_TRUE(page.save(QString::fromStdString((base / "Orvel 1" / "1-1.png").string()), "PNG"));
    page = QImage();
    VirtualDisplay display;
    ViewerRun run(display, link_viewer_into(base.path()));
    const std::optional<QString> window = display.wait_for_window(kTitle, 20000);
    ASSERT_TRUE(window);
    QThread::msleep(500);
    display.press_keys(*window, {QStringLiteral("space")});
    ASSERT_TRUE(run.wait_for_line(QStringLiteral("[Open] Opened Orvel 1 with 1 pages."), 10000));

    // Every look taken well after the delay that finds no picture must find the bar.
    constexpr int bar_due_ms = 600;
    QElapsedTimer since_open;
    since_open.start();
    const QRect area = display.window_geometry(*window);
    WindowPing ping(display, *window);
    QThread::msleep(bar_due_ms);
    int slowest = 0;
    int looks_while_waiting = 0;
    PageLook look;
    while (!look.picture && since_open.elapsed() < 120000) {
        const std::optional<int> answered = ping.round_trip_ms(5000);
        ASSERT_TRUE(answered) << "no answer for 5 s while the page was prepared";
        slowest = std::max(slowest, *answered);
        const qint64 taken_at = since_open.elapsed();
        look = look_at_page(display, area);
        if (taken_at >= bar_due_ms && !look.picture) {
            ++looks_while_waiting;
            EXPECT_TRUE(look.bar) << "no bar " << taken_at << " ms after the page was opened";
        }
    }
    RecordProperty("picture_after_ms", int(since_open.elapsed()));
    RecordProperty("slowest_ping_ms", slowest);
    ASSERT_TRUE(look.picture) << run.lines().join(u'\n').toStdString();
    EXPECT_FALSE(look.bar) << "gone with the picture";
    EXPECT_LT(slowest, 500) << "the longest the window left a ping unanswered, in ms";
    EXPECT_TRUE(run.lines().filter(QStringLiteral("[Image]")).isEmpty()) << run.lines().join(u'\n').toStdString();
    if (looks_while_waiting == 0)
        GTEST_SKIP() << "the picture came before the bar was due: nothing to see of the bar";
}

}  // namespace
