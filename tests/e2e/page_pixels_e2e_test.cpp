// Run by ctest once per screen scaling (QT_SCALE_FACTOR unset, 1.5 and 2): on a scaled screen a
// page picture that fits its box must appear with every one of its pixels on one device pixel.
#include "tests/e2e/e2e_support.h"
#include "tests/support/image_fixtures.h"
#include "tests/support/test_support.h"

#include <QImage>
#include <QThread>
#include <gtest/gtest.h>

#include <optional>

namespace {

const QString kTitle = QStringLiteral("Tarnwhistle Orvel Viewer");
const QSize kPicture(301, 201);

bool picture_at(const QImage& shot, QPoint corner)
{
    if (!QRect(QPoint(), shot.size()).contains(QRect(corner, kPicture)))
        return false;
    for (int y = 0; y < kPicture.height(); ++y)
        for (int x = 0; x < kPicture.width(); ++x)
            if (shot.pixel(corner + QPoint(x, y)) != varied_pixel(x, y))
                return false;
    return true;
}

// Where the whole picture lies unscaled on the screen, if it does.
std::optional<QPoint> find_picture(const QImage& shot)
{
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (shot.pixel(x, y) == varied_pixel(0, 0) && picture_at(shot, {x, y}))
                return QPoint(x, y);
    return std::nullopt;
}

TEST(PagePixelsEndToEnd, APictureThatFitsShowsEachOfItsPixelsOnOneDevicePixel)
{
    TempDir base;
    make_episode_folders(base.path());
    write_png(base / "Orvel 1" / "1-1.png", varied_picture(kPicture));
    const qreal ratio = requested_scale_factor();
    VirtualDisplay display(QSize(1280, 800) * ratio);
    ViewerRun run(display, link_viewer_into(base.path()));
    const std::optional<QString> window = display.wait_for_window(kTitle, 20000);
    ASSERT_TRUE(window);
    QThread::msleep(500);
    display.press_keys(*window, {QStringLiteral("space")});
    ASSERT_TRUE(run.wait_for_line(QStringLiteral("[Open] Opened Orvel 1 with 1 pages."), 10000));
    QThread::msleep(800);
    const std::optional<QPoint> found = find_picture(display.screenshot());
    ASSERT_TRUE(found) << "the picture, pixel for pixel, at ratio " << ratio;
}

}  // namespace
