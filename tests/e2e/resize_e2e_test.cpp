#include "tests/e2e/e2e_support.h"
#include "tests/e2e/screen_grabber.h"
#include "tests/e2e/tiny_window_manager.h"
#include "tests/support/spread_fixture.h"
#include "tests/support/test_support.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>

namespace {

const QString kTitle = QStringLiteral("Tarnwhistle Orvel Viewer");
const QRgb kBox = qRgb(0x11, 0x11, 0x11);
constexpr QSize kScreen(1280, 800);

// The page's dark box as a window shows it, and whether the box is bare: a page drawn in it
// leaves the box's colour only in the strips beside the picture.
struct BoxLook {
    QRect box;
    bool bare = false;
};

BoxLook look_at_box(const QImage& shot)
{
    BoxLook look;
    qint64 dark = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (shot.pixel(x, y) == kBox) {
                look.box |= QRect(x, y, 1, 1);
                ++dark;
            }
    look.bare = !look.box.isEmpty() && dark * 10 > qint64(look.box.width()) * look.box.height() * 9;
    return look;
}

class ResizeEndToEnd : public ::testing::Test {
protected:
    ResizeEndToEnd()
    {
        make_episode_folders(base_.path());
        save_png(comic_spread(false), base_ / "Orvel 1" / "1-1.png", {1, true});
    }

    // Starts the viewer at the given window size and opens the episode; gives the window once its
    // page is on screen.
    QString open_at(const VirtualDisplay& display, ViewerRun& run, QSize size)
    {
        const std::optional<QString> window = display.wait_for_window(kTitle, 20000);
        EXPECT_TRUE(window);
        resize(display, *window, size);
        QThread::msleep(300);
        display.press_keys(*window, {QStringLiteral("space")});
        EXPECT_TRUE(run.wait_for_line(QStringLiteral("[Open] Opened Orvel 1 with 1 pages."), 10000));
        settled(display, *window);
        return window.value_or(QString());
    }
    static void resize(const VirtualDisplay& display, const QString& window, QSize size)
    {
        display.run_tool(QStringLiteral("xdotool"), {QStringLiteral("windowsize"), QStringLiteral("--sync"), window,
                                                     QString::number(size.width()), QString::number(size.height())});
    }
    // The window once two looks 300 ms apart agree and show a page.
    static QImage settled(const VirtualDisplay& display, const QString& window)
    {
        QImage last;
        for (int look = 0; look < 40; ++look) {
            QThread::msleep(300);
            const QImage shot = display.screenshot().copy(display.window_geometry(window));
            if (shot == last && !look_at_box(shot).box.isEmpty() && !look_at_box(shot).bare)
                return shot;
            last = shot;
        }
        ADD_FAILURE() << "the window never settled";
        return last;
    }
    // Looks at the window while xdotool walks it through the sizes, and for a while after; gives how
    // many looks there were.
    static int watch_resizing(const VirtualDisplay& display, const QString& window, const std::vector<QSize>& sizes)
    {
        QStringList steps;
        for (const QSize& size : sizes)
            steps << QStringLiteral("windowsize") << window << QString::number(size.width())
                  << QString::number(size.height()) << QStringLiteral("sleep") << QStringLiteral("0.016");
        QProcess drag;
        drag.setProcessEnvironment(display.environment());
        drag.start(QStringLiteral("xdotool"), steps);
        const int looks = watch(display, [&drag] {
            drag.waitForFinished(0);  // lets QProcess notice the end
            return drag.state() != QProcess::NotRunning;
        });
        drag.waitForFinished(5000);
        return looks;
    }
    static int watch(const VirtualDisplay& display, const std::function<bool()>& busy)
    {
        const ScreenGrabber grabber(display.name());
        QElapsedTimer after;
        int looks = 0;
        while (busy() || !after.isValid() || after.elapsed() < 300) {
            if (!after.isValid() && !busy())
                after.start();
            const BoxLook look = look_at_box(grabber.grab(QRect(QPoint(0, 0), kScreen)));
            EXPECT_FALSE(look.bare) << "look " << looks << ": the box without the page, " << look.box.width() << " × "
                                    << look.box.height();
            ++looks;
        }
        return looks;
    }

    TempDir base_;
};

// A drag from 1200 × 760 down to 940 × 560 and back up part of the way, then a maximize by the
// window manager; each settled picture is the one a fresh start at that size shows.
TEST_F(ResizeEndToEnd, ThePageStaysOnScreenWhileTheWindowChangesSizeAndSettlesOnItsExactPicture)
{
    VirtualDisplay display(kScreen);
    const TinyWindowManager wm(display);
    std::vector<QSize> drag;
    for (int step = 0; step <= 40; ++step)
        drag.emplace_back(1200 - step * 260 / 40, 760 - step * 200 / 40);
    for (int step = 1; step <= 20; ++step)
        drag.emplace_back(940 + step * 4, 560 + step * 3);
    const QSize after_drag = drag.back();
    QImage dragged, maximized;
    {
        ViewerRun run(display, link_viewer_into(base_.path()));
        const QString window = open_at(display, run, {1200, 760});
        RecordProperty("looks_during_drag", watch_resizing(display, window, drag));
        dragged = settled(display, window);
        wm.maximize(window);
        RecordProperty("looks_during_maximize", watch(display, [] { return false; }));
        maximized = settled(display, window);
        EXPECT_TRUE(run.lines().filter(QStringLiteral("[Image]")).isEmpty()) << run.lines().join(u'\n').toStdString();
    }
    for (const auto& [size, seen] : {std::pair(after_drag, dragged), std::pair(kScreen, maximized)}) {
        SCOPED_TRACE(std::to_string(size.width()) + " × " + std::to_string(size.height()));
        ViewerRun fresh(display, link_viewer_into(base_.path(), "fresh-" + std::to_string(size.width())));
        const QString window = open_at(display, fresh, size);
        const QImage opened = settled(display, window);
        ASSERT_EQ(seen.size(), opened.size());
        const QRect box = look_at_box(opened).box;
        EXPECT_TRUE(seen.copy(box) == opened.copy(box)) << "the settled picture is the one a fresh opening shows";
    }
}

}  // namespace
