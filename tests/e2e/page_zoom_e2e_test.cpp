// The real viewer in a virtual display: zoomed to 1:1, the page shows its file's pixels one for one;
// a drag moves them with the pointer; a page turn keeps the zoom and starts at the top-left corner.
// Run by ctest once per screen scaling (QT_SCALE_FACTOR unset, 1.5 and 2): 1:1 is in device pixels.
#include "tests/e2e/coded_pages.h"
#include "tests/e2e/e2e_support.h"
#include "tests/support/image_fixtures.h"
#include "tests/support/test_support.h"

#include <QImage>
#include <QThread>
#include <gtest/gtest.h>

#include <optional>

namespace {

const QString kTitle = QStringLiteral("Tarnwhistle Orvel Viewer");
const QSize kPage(2400, 1600);
constexpr int kBlock = 24;

// The file point of `page` shown at screen point `at`, where a block of the file's pixels lies
// there one for one.
std::optional<QPoint> file_point_at(const QImage& shot, QPoint at, int page)
{
    const QPoint file = coded_point(shot.pixel(at));
    for (int dy = 0; dy < kBlock; ++dy)
        for (int dx = 0; dx < kBlock; ++dx)
            if (shot.pixel(at + QPoint(dx, dy)) != coded_pixel(page, file.x() + dx, file.y() + dy))
                return std::nullopt;
    return file;
}

TEST(PageZoomEndToEnd, OneToOneShowsTheFilesPixelsAndADragAndAPageTurnKeepThem)
{
    TempDir base;
    make_episode_folders(base.path());
    write_png(base / "Orvel 1" / "1-1.png", coded_page(0, kPage));
    write_png(base / "Orvel 1" / "1-3.png", coded_page(1, kPage));
    const qreal ratio = requested_scale_factor();
    VirtualDisplay display(QSize(1280, 800) * ratio);
    ViewerRun run(display, link_viewer_into(base.path()));
    const std::optional<QString> window = display.wait_for_window(kTitle, 20000);
    ASSERT_TRUE(window);
    QThread::msleep(500);
    display.press_keys(*window, {QStringLiteral("space")});
    ASSERT_TRUE(run.wait_for_line(QStringLiteral("[Open] Opened Orvel 1 with 2 pages."), 10000));
    QThread::msleep(800);
    const QRect frame = display.window_geometry(*window);
    const QPoint middle = frame.center() - frame.topLeft();
    const QPoint probe = frame.center();

    display.press_keys(*window, {QStringLiteral("1")});
    QThread::msleep(1500);
    const std::optional<QPoint> shown = file_point_at(display.screenshot(), probe, 0);
    ASSERT_TRUE(shown) << "at 1:1 the file's own pixels, one for one";

    display.drag(*window, middle, middle + QPoint(-150, -90));
    QThread::msleep(1500);
    const std::optional<QPoint> dragged = file_point_at(display.screenshot(), probe, 0);
    ASSERT_TRUE(dragged) << "still exact after a drag";
    EXPECT_EQ(*dragged, *shown + QPoint(150, 90)) << "the page moved with the pointer";

    display.press_keys(*window, {QStringLiteral("Right")});
    QThread::msleep(2000);
    const QImage turned = display.screenshot();
    const std::optional<QPoint> next = file_point_at(turned, probe, 1);
    ASSERT_TRUE(next) << "the next page at 1:1 too";
    const std::optional<QPoint> corner = file_point_at(turned, probe - *next, 1);
    ASSERT_TRUE(corner);
    EXPECT_EQ(*corner, QPoint(0, 0));
    EXPECT_NE(turned.pixel(probe - *next - QPoint(1, 1)), coded_pixel(1, 0, 0)) << "it starts at its top-left corner";
}

}  // namespace
