#include "tests/e2e/e2e_support.h"
#include "tests/support/image_fixtures.h"
#include "tests/support/qt_printers.h"
#include "tests/support/test_support.h"

#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace fs = std::filesystem;

namespace {

const QString kTitle = QStringLiteral("Tarnwhistle Orvel Viewer");
constexpr int kFrames = 150;  // five seconds at 30 frames per second, time to look at it
const QColor kLeft(255, 0, 0);
const QColor kRight(0, 255, 0);
const QColor kHalfSeen(200, 100, 50, 128);  // over black: (100, 50, 25)

// A 16 × 9 frame: red left half, green right half, a semi-transparent top-left pixel.
QImage intro_frame()
{
    QImage frame = solid_image(16, 9, kLeft);
    for (int y = 0; y < 9; ++y) {
        for (int x = 8; x < 16; ++x)
            frame.setPixelColor(x, y, kRight);
    }
    frame.setPixelColor(0, 0, kHalfSeen);
    return frame;
}

// What the reader sees of frame pixel (x, y): its colour over black.
QColor seen(int x, int y)
{
    if (x == 0 && y == 0)
        return QColor(100, 50, 25);
    return x < 8 ? kLeft : kRight;
}

// Where the intro draws its picture of `scale` device pixels a frame pixel in a window of
// `area` device pixels: centred at half the window's layout size with the picture's half size
// floored in layout pixels, the corner then on the nearest device pixel, halves up.
QRect expected_picture(QSize area, int scale, qreal ratio)
{
    const auto start = [ratio, scale](int device_side, int frame_side) {
        const int layout_side = qRound(device_side / ratio);
        const int layout_start = layout_side / 2 - static_cast<int>(std::floor(frame_side * scale / ratio / 2));
        return static_cast<int>(std::floor(layout_start * ratio + 0.5));
    };
    return {QPoint(start(area.width(), 16), start(area.height(), 9)), QSize(16, 9) * scale};
}

// The first device pixel that is not exactly its frame pixel's colour, or black outside the picture.
std::optional<QPoint> first_wrong_pixel(const QImage& shot, const QRect& picture, int scale)
{
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QPoint in_picture = QPoint(x, y) - picture.topLeft();
            const QColor expected =
                picture.contains(x, y) ? seen(in_picture.x() / scale, in_picture.y() / scale) : QColor(Qt::black);
            if (shot.pixelColor(x, y) != expected)
                return QPoint(x, y);
        }
    }
    return std::nullopt;
}

struct IntroSetup {
    IntroSetup()
    {
        make_episode_folders(base.path());
        fs::create_directory(base / "Intro");
        for (int i = 0; i < kFrames; ++i)
            write_png(base / "Intro" / ("f" + std::to_string(100 + i) + ".png"), intro_frame());
    }
    QString intro() const { return QString::fromStdString((base / "Intro").string()); }

    TempDir base;
};

TEST(IntroEndToEnd, PlaysEnlargedOnBlackThenShowsTheMenu)
{
    IntroSetup setup;
    const qreal ratio = requested_scale_factor();
    // A scaled screen has as many device pixels more, so that the window fits on it.
    const QSize screen = QSize(1280, 800) * ratio;
    VirtualDisplay display(screen);
    ViewerRun run(display, link_viewer_into(setup.base.path()));

    const std::optional<QString> window = display.wait_for_window(kTitle, 20000);
    ASSERT_TRUE(window) << run.standard_error().toStdString();
    // The window's size on the X server is in device pixels.
    const QRect area = display.window_geometry(*window);
    ASSERT_TRUE(QRect(QPoint(), screen).contains(area)) << "the whole window is on the screen";
    const int scale = std::min(area.width() / 16, area.height() / 9);
    ASSERT_GE(scale, 2);
    // The window may be mapped a moment before its first paint.
    QImage shot;
    do {
        shot = display.screenshot().copy(area);
    } while (shot.pixelColor(shot.width() / 2, shot.height() / 2) == Qt::black && run.milliseconds_since_start() < 4500);
    ASSERT_LT(run.milliseconds_since_start(), 5000) << "the screenshot came too late to see the intro";
    const QRect picture = expected_picture(area.size(), scale, ratio);
    const std::optional<QPoint> wrong = first_wrong_pixel(shot, picture, scale);
    EXPECT_FALSE(wrong) << "every frame pixel a sharp square of " << scale << " device pixels in place; wrong at "
                        << wrong.value_or(QPoint()).x() << "," << wrong.value_or(QPoint()).y();
    const QPoint in_left(picture.left() + scale, picture.center().y());
    const QPoint in_right(picture.right() - scale, picture.center().y());

    const QString finished = QStringLiteral("[Init] Intro finished, showing menu.");
    ASSERT_TRUE(run.wait_for_line(finished, 20000)) << run.lines().join(u'\n').toStdString();
    EXPECT_GE(run.milliseconds_since_start(), 5000);
    const QStringList expected = {
        QStringLiteral("[Init] Starting intro from folder: ") + setup.intro(),
        QStringLiteral("[Intro] Loaded 150 frames from %1 (30 fps, ~5.0s)").arg(setup.intro()),
        QStringLiteral("[Intro] Sound playback not available or not on Windows, intro will be silent."),
        finished,
    };
    EXPECT_EQ(run.lines(), expected);

    const auto menu_shown = [&] {
        const QImage menu = display.screenshot().copy(area);
        return menu.pixelColor(0, 0) != QColor(Qt::black) && menu.pixelColor(in_left) != kLeft &&
               menu.pixelColor(in_right) != kRight;
    };
    bool shown = false;
    for (int attempt = 0; attempt < 20 && !shown; ++attempt) {
        shown = menu_shown();
        if (!shown)
            QTest::qWait(100);
    }
    EXPECT_TRUE(shown) << "the menu replaces the intro's picture";
}

}  // namespace
