/*
 * Runs the viewer on a virtual display and judges it by pixels in screenshots, by its log lines
 * and, in one test, by a window ping. The fixture writes a red and a blue page of different sizes,
 * so colour and extent together tell which page is up. Each test waits for the main window, opens
 * an episode by keyboard, waits for a sign that it opened, and then turns pages with the arrow
 * keys, taking a new picture after a pause to see the result.
 */
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/window_ping.h"
#include "tests/support/test_support.h"
#include "tests/support/viewer_test_support.h"

#include <QColor>
#include <QImage>
#include <QThread>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

const QString kTitle = QStringLiteral("Tarnwhistle Orvel Viewer");
// The helpers compare colours exactly. qRgb gives full opacity, so a blended or smoothed pixel
// does not count as one of these.
const QRgb kBox = qRgb(0x11, 0x11, 0x11);
const QRgb kCanvas = qRgb(0x22, 0x22, 0x22);
const QRgb kRed = qRgb(220, 30, 30);
const QRgb kBlue = qRgb(30, 30, 220);

// The smallest rectangle holding every pixel of the colour.
QRect bounds_of(const QImage& image, QRgb colour)
{
    // Starts as a null rectangle, which uniting leaves out of account. Matches at (5, 5) and (8,
    // 6) give a rectangle of 4 by 2, and no match at all gives an empty one, which the tests read
    // as "this page is not shown".
    QRect found;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == colour)
                found |= QRect(x, y, 1, 1);
        }
    }
    return found;
}

// The run of the colour around an inner rectangle, followed out from the inner rectangle's middle.
QRect box_around(const QImage& image, const QRect& inner, QRgb colour)
{
    // Only the middle row and middle column are followed, each until another colour or the image's
    // edge. If the colour does not touch the inner rectangle there, the result equals the inner
    // rectangle.
    const QPoint middle = inner.center();
    int left = inner.left(), right = inner.right(), top = inner.top(), bottom = inner.bottom();
    while (left > 0 && image.pixel(left - 1, middle.y()) == colour)
        --left;
    while (right + 1 < image.width() && image.pixel(right + 1, middle.y()) == colour)
        ++right;
    while (top > 0 && image.pixel(middle.x(), top - 1) == colour)
        --top;
    while (bottom + 1 < image.height() && image.pixel(middle.x(), bottom + 1) == colour)
        ++bottom;
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// Both edges of the area are included, as QRect counts them, and the area must lie within the
// image. An empty area gives true.
bool all_of_colour(const QImage& image, const QRect& area, QRgb colour)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixel(x, y) != colour)
                return false;
        }
    }
    return true;
}

// GoogleTest builds a new fixture for each test, so files that one test adds to the folder are not
// there for the next.
class ViewerEndToEnd : public ::testing::Test {
protected:
    ViewerEndToEnd()
    {
        make_episode_folders(base_.path());
        write_png(base_ / "Orvel 1" / "1-1.png", {300, 200}, QColor(kRed));
        write_png(base_ / "Orvel 1" / "1-3.png", {200, 300}, QColor(kBlue));
    }

    // The window's picture once drawing has had time to settle.
    QImage window_picture(const VirtualDisplay& display, const QString& window)
    {
        // The picture is cut out of a shot of the display, so a window lying over this one would
        // be in it too.
        QThread::msleep(600);
        return display.screenshot().copy(display.window_geometry(window));
    }

    TempDir base_;
};

TEST_F(ViewerEndToEnd, OpensAnEpisodeDrawsThePageCentredAndStepsWithTheKeys)
{
    VirtualDisplay display;
    ViewerRun run(display, link_viewer_into(base_.path()));
    const std::optional<QString> window = display.wait_for_window(kTitle, 20000);
    ASSERT_TRUE(window);
    QThread::msleep(500);

    // The first episode button has the keyboard focus when the menu comes up.
    display.press_keys(*window, {QStringLiteral("space")});
    ASSERT_TRUE(run.wait_for_line(QStringLiteral("[Open] Opened Orvel 1 with 2 pages."), 10000))
        << run.lines().join(u'\n').toStdString();

    const QImage first = window_picture(display, *window);
    const QRect red = bounds_of(first, kRed);
    ASSERT_EQ(red.size(), QSize(300, 200)) << "shown at its own size, never enlarged";
    const QRect box = box_around(first, red, kBox);
    ASSERT_NE(box, red) << "the picture lies on the dark box";
    // The halves are rounded down: in a box 701 wide the picture starts at 200, and the odd pixel
    // is left on the right.
    EXPECT_EQ(red.topLeft() - box.topLeft(), QPoint((box.width() - 300) / 2, (box.height() - 200) / 2));
    EXPECT_EQ(box.left(), 0) << "no text panel on the left";
    // The canvas is 20 pixels wider and higher than the box; the rest shows the canvas colour.
    EXPECT_EQ(first.width() - 1 - box.right(), 20);
    EXPECT_EQ(first.height() - 1 - box.bottom(), 20);
    // This strip runs 20 pixels below the box and the next one 20 pixels to its right, so both
    // cover the corner where they meet.
    EXPECT_TRUE(all_of_colour(first, QRect(box.right() + 1, box.top(), 20, box.height() + 20), kCanvas));
    EXPECT_TRUE(all_of_colour(first, QRect(box.left(), box.bottom() + 1, box.width() + 20, 20), kCanvas));

    display.press_keys(*window, {QStringLiteral("Right")});
    const QImage second = window_picture(display, *window);
    EXPECT_EQ(bounds_of(second, kBlue).size(), QSize(200, 300));
    EXPECT_TRUE(bounds_of(second, kRed).isEmpty());

    display.press_keys(*window, {QStringLiteral("Left")});
    const QImage back = window_picture(display, *window);
    // Compares position as well as size, so going back must draw the page exactly where it was.
    EXPECT_EQ(bounds_of(back, kRed), red);
    EXPECT_TRUE(bounds_of(back, kBlue).isEmpty());

    display.press_keys(*window, {QStringLiteral("Escape")});
    const QImage menu = window_picture(display, *window);
    EXPECT_NE(menu.pixel(box.topLeft() + QPoint(1, 1)), kBox) << "the menu is back";
    EXPECT_TRUE(bounds_of(menu, kRed).isEmpty());
}

// The log line naming the ignored images alone is three times what the pipe holds.
TEST_F(ViewerEndToEnd, AStandardOutputThatNobodyReadsNeverStopsTheWindow)
{
    // The padding makes the names, and so the log line, long: n = 7 gives "1-", twenty zeros and
    // "14.png". The numbers are even, 2 to 800, and so differ from those of the two real pages.
    for (int n = 1; n <= 400; ++n)
        write_file(base_ / "Orvel 1" / ("1-" + std::string(20, '0') + std::to_string(2 * n) + ".png"), {});
    VirtualDisplay display;
    // With the output unread there is no log line to wait for, so this test goes by windows and
    // pixels alone.
    ViewerRun run(display, link_viewer_into(base_.path()), {}, ViewerRun::StandardOutput::unread);
    const std::optional<QString> window = display.wait_for_window(kTitle, 20000);
    ASSERT_TRUE(window);
    QThread::msleep(500);

    display.press_keys(*window, {QStringLiteral("space")});
    const std::optional<QString> box = display.wait_for_window(QStringLiteral("Ignored files"), 10000);
    ASSERT_TRUE(box) << "the window stopped answering";
    // The box has to go before the next picture, where it could cover the page.
    display.press_keys(*box, {QStringLiteral("Return")});
    EXPECT_EQ(bounds_of(window_picture(display, *window), kRed).size(), QSize(300, 200));
    display.press_keys(*window, {QStringLiteral("Right")});
    EXPECT_EQ(bounds_of(window_picture(display, *window), kBlue).size(), QSize(200, 300));
}

// A FIFO would hold a plain open() until some writer came, and the window with it.
TEST_F(ViewerEndToEnd, AFifoNamedLikeAPageIsReportedAndPagesStillTurn)
{
    write_png(base_ / "Orvel 2" / "2-1.png", {300, 200}, QColor(kRed));
    // Nothing in this test opens the FIFO for writing, so a blocking open for reading would never
    // return.
    ASSERT_EQ(mkfifo((base_ / "Orvel 2" / "2-3.png").c_str(), 0600), 0);
    write_png(base_ / "Orvel 2" / "2-5.png", {200, 300}, QColor(kBlue));
    VirtualDisplay display;
    ViewerRun run(display, link_viewer_into(base_.path()));
    const std::optional<QString> window = display.wait_for_window(kTitle, 20000);
    ASSERT_TRUE(window);
    QThread::msleep(500);
    // Tab moves the focus from the first episode's button to the second's. The FIFO counts among
    // the 3 pages, since it is found by name and fails only when its turn comes.
    display.press_keys(*window, {QStringLiteral("Tab"), QStringLiteral("space")});
    ASSERT_TRUE(run.wait_for_line(QStringLiteral("[Open] Opened Orvel 2 with 3 pages."), 10000));

    display.press_keys(*window, {QStringLiteral("Right")});
    const QString fifo = QString::fromStdString((base_ / "Orvel 2" / "2-3.png").string());
    ASSERT_TRUE(run.wait_for_line(QStringLiteral("[Render] Failed to load image: %1").arg(fifo), 10000));
    // This check does not wait: it relies on the [Image] line being there once the [Render] line
    // has been seen.
    EXPECT_TRUE(run.lines().contains(QStringLiteral("[Image] Error loading %1: cannot read the file: not a regular file").arg(fifo)));
    EXPECT_TRUE(WindowPing(display, *window).round_trip_ms(2000)) << "the window answers";

    display.press_keys(*window, {QStringLiteral("Right")});
    EXPECT_EQ(bounds_of(window_picture(display, *window), kBlue).size(), QSize(200, 300));
}

}  // namespace
