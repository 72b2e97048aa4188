// The Windows bundle under Wine in a private X display, beside the Linux program showing the same
// comic. Built with the end-to-end tests for their display helpers but run only by
// scripts/windows-tests.sh, which names the zip and Wine in TNWL_WINDOWS_BUNDLE and TNWL_WINE.
#include "tests/e2e/wine_support.h"

#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

namespace fs = std::filesystem;

namespace {

const QString kTitle = QStringLiteral("Tarnwhistle Orvel Viewer");
const QString kIntroFinished = QStringLiteral("[Init] Intro finished, showing menu.");
const QRgb kBox = qRgb(0x11, 0x11, 0x11);
constexpr int kTolerance = 2;

// The first and last of `count` lines holding at least `least` pixels of the box colour.
template <typename PixelOnLine>
std::pair<int, int> box_lines(int count, int length, int least, PixelOnLine pixel)
{
    int first = -1, last = -1;
    for (int line = 0; line < count; ++line) {
        int in_box = 0;
        for (int along = 0; along < length; ++along)
            in_box += pixel(line, along) == kBox ? 1 : 0;
        if (in_box >= least) {
            first = first < 0 ? line : first;
            last = line;
        }
    }
    return {first, last};
}

// The page box: the columns, then the rows among them, with many pixels of the box colour. A few
// pixels of smoothed text elsewhere may happen to have the same colour.
QRect page_box(const QImage& window)
{
    constexpr int kLeast = 40;
    const std::pair<int, int> columns = box_lines(window.width(), window.height(), kLeast,
                                                  [&](int x, int y) { return window.pixel(x, y); });
    const int left = columns.first;
    if (left < 0)
        return {};
    const std::pair<int, int> rows = box_lines(window.height(), columns.second - left + 1, kLeast,
                                               [&](int y, int x) { return window.pixel(left + x, y); });
    return QRect(QPoint(left, rows.first), QPoint(columns.second, rows.second));
}

// The page's picture as drawn in the page box. Fonts differ under Wine, and with them the height
// of the bar above the box, so the box itself is not compared; the picture fits its width.
QImage page_picture(const QImage& window)
{
    const QRect box = page_box(window);
    QRect picture;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            if (window.pixel(x, y) != kBox)
                picture |= QRect(x, y, 1, 1);
        }
    }
    return picture.isEmpty() ? QImage() : window.copy(picture);
}

// The largest difference of one colour channel between two pictures of the same size.
int largest_difference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return largest;
}

// What one run of a program shows, from the menu through a page turn and back to the menu.
struct Walk {
    QString window;
    int first_button_top = -1;
    QImage menu, first, next, back, menu_again;
};

// The top of the menu's first button ("Orvel 1"): the first pixel down the menu's left margin that
// differs from the background, the title being centred well away from it.
int first_button_top(const QImage& menu)
{
    constexpr int kMargin = 30;
    for (int y = 1; y < menu.height(); ++y) {
        if (menu.pixel(kMargin, y) != menu.pixel(kMargin, 0))
            return y;
    }
    return -1;
}

// The window's picture once drawing has had time to settle.
QImage window_picture(const VirtualDisplay& display, const QString& window, int settle_ms = 800)
{
    QThread::msleep(settle_ms);
    return display.screenshot().copy(display.window_geometry(window));
}

// The line by which a run reports that it opened the first episode.
std::optional<QString> opened_line(ViewerRun& run, int timeout_ms)
{
    static const QRegularExpression opened(QStringLiteral("^\\[Open\\] Opened Orvel 1 with \\d+ pages\\.$"));
    for (int waited = 0; waited <= timeout_ms; waited += 100) {
        for (const QString& line : run.lines()) {
            if (opened.match(line).hasMatch())
                return line;
        }
        QThread::msleep(100);
    }
    return std::nullopt;
}

// Waits through the intro, opens "Orvel 1" from the menu, turns a page forward and back and goes
// back to the menu, looking at the window after each step. Under Wine without a window manager a
// window becomes active, and its buttons take keys, only once clicked, so "Orvel 1" is clicked.
void walk(const VirtualDisplay& display, ViewerRun& run, Walk& shots, int start_timeout_ms)
{
    const std::optional<QString> window = display.wait_for_window(kTitle, start_timeout_ms);
    ASSERT_TRUE(window) << run.standard_error().toStdString();
    shots.window = *window;
    ASSERT_TRUE(run.wait_for_line(kIntroFinished, 60000)) << run.lines().join(u'\n').toStdString();
    shots.menu = window_picture(display, *window);
    shots.first_button_top = first_button_top(shots.menu);
    ASSERT_GE(shots.first_button_top, 0) << "a button on the menu";
    display.click(*window, QPoint(shots.menu.width() / 2, shots.first_button_top + 8));
    ASSERT_TRUE(opened_line(run, 20000)) << run.lines().join(u'\n').toStdString();
    shots.first = window_picture(display, *window, 2000);
    display.press_keys(*window, {QStringLiteral("Right")});
    shots.next = window_picture(display, *window, 2000);
    display.press_keys(*window, {QStringLiteral("Left")});
    shots.back = window_picture(display, *window, 2000);
    display.press_keys(*window, {QStringLiteral("Escape")});
    shots.menu_again = window_picture(display, *window);
}

class WindowsBundle : public ::testing::Test {
protected:
    void SetUp() override
    {
        wine_ = from_environment("TNWL_WINE");
        const fs::path zip = from_environment("TNWL_WINDOWS_BUNDLE");
        ASSERT_FALSE(wine_.empty() || zip.empty()) << "TNWL_WINE and TNWL_WINDOWS_BUNDLE name Wine and the zip";
        bundle_ = unpack_zip(zip, unpacked_.path());
        ASSERT_FALSE(bundle_.empty()) << "the zip unpacks into a folder";
        ASSERT_TRUE(fs::is_regular_file(bundle_ / "tarnwhistle-orvel-viewer.exe"));
        ASSERT_TRUE(fs::is_directory(bundle_ / "resources"));
    }

    // The Linux program on a copy of the bundle's comic.
    void walk_on_linux(Walk& shots)
    {
        fs::copy(bundle_ / "resources", linux_base_.path(), fs::copy_options::recursive);
        VirtualDisplay display;
        ViewerRun run(display, link_viewer_into(linux_base_.path()));
        walk(display, run, shots, 20000);
    }

    fs::path wine_;
    TempDir unpacked_;
    TempDir linux_base_;
    fs::path bundle_;
};

TEST_F(WindowsBundle, PlaysTheIntroOpensAnEpisodeTurnsPagesAsOnLinuxAndClosesCleanly)
{
    Walk on_linux;
    walk_on_linux(on_linux);
    ASSERT_FALSE(HasFatalFailure());

    VirtualDisplay display;
    ViewerRun run(display, "/usr/bin/env", {}, ViewerRun::StandardOutput::collected, {},
                  wine_arguments(wine_, QString::fromStdString((bundle_ / "tarnwhistle-orvel-viewer.exe").string())));
    Walk on_wine;
    // A Wine prefix's first program waits for Wine's own start-up.
    walk(display, run, on_wine, 120000);
    ASSERT_FALSE(HasFatalFailure());
    const QStringList lines = run.lines();

    const QStringList sound = lines.filter(QRegularExpression(
        QStringLiteral("^\\[Intro\\] (Audio playback started from: .*\\.wav|Audio error, continuing without sound: .+)$")));
    EXPECT_EQ(sound.size(), 1) << "the soundtrack goes through the Windows sound facility:\n"
                               << lines.join(u'\n').toStdString();

    ASSERT_EQ(on_wine.first.size(), on_linux.first.size()) << "the same window size as on Linux";
    const QImage first = page_picture(on_wine.first), linux_first = page_picture(on_linux.first);
    ASSERT_FALSE(linux_first.isNull()) << "a page on Linux";
    ASSERT_EQ(first.size(), linux_first.size()) << "the first page's picture as large as on Linux";
    EXPECT_LE(largest_difference(first, linux_first), kTolerance) << "the first page's pixels";
    const QImage next = page_picture(on_wine.next), linux_next = page_picture(on_linux.next);
    ASSERT_EQ(next.size(), linux_next.size()) << "Right: the next page's picture as large as on Linux";
    EXPECT_LE(largest_difference(next, linux_next), kTolerance) << "Right: the next page's pixels";
    EXPECT_NE(next, first) << "Right turns the page";
    EXPECT_EQ(page_picture(on_wine.back), first) << "Left turns back to the first page";
    // The window was not active at first, so its buttons may look otherwise now; the title does not.
    const QRect title(0, 0, on_wine.menu.width(), on_wine.first_button_top);
    EXPECT_EQ(on_wine.menu_again.copy(title), on_wine.menu.copy(title)) << "Escape goes back to the menu";
    EXPECT_TRUE(page_picture(on_wine.menu_again).isNull()) << "no page after Escape";

    display.request_close(on_wine.window);
    EXPECT_EQ(run.wait_for_exit(30000), std::optional<int>(0)) << run.standard_error().toStdString();
}

}  // namespace
