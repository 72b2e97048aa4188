// Run by ctest once per screen scaling (QT_SCALE_FACTOR unset, 1.5 and 2): the intro's picture
// must be enlarged in device pixels, so that every frame pixel is a square of whole device pixels.
#include "intro_player/widgets/intro_player.h"

#include "tests/support/image_fixtures.h"
#include "tests/support/test_support.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Neighbours differ in every channel, so a blended or shifted pixel shows.
QColor pattern(int x, int y) { return QColor((x * 37) % 256, (y * 59) % 256, (x * 11 + y * 23) % 256); }

QImage patterned_frame(QSize size)
{
    QImage frame(size, QImage::Format_RGBA8888);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            frame.setPixelColor(x, y, pattern(x, y));
    }
    return frame;
}

// The first device pixel that differs from what a picture at `placed` should show, described.
std::optional<std::string> first_wrong_pixel(const QImage& shown, const QRect& placed, int scale)
{
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QPoint in_picture = QPoint(x, y) - placed.topLeft();
            const QColor expected = placed.contains(x, y) ? pattern(in_picture.x() / scale, in_picture.y() / scale)
                                                          : QColor(Qt::black);
            if (shown.pixelColor(x, y) != expected)
                return std::to_string(x) + "," + std::to_string(y);
        }
    }
    return std::nullopt;
}

TEST(IntroDevicePixels, EveryFramePixelIsAWholeSquareOfDevicePixelsAtItsPlace)
{
    struct Case {
        QSize canvas;
        QSize frame;
        QRect at_ratio_1;  // device pixels
        QRect at_ratio_1_5;
        QRect at_ratio_2;
    };
    const Case cases[] = {
        {{900, 520}, {320, 180}, {130, 80, 640, 360}, {36, 30, 1280, 720}, {100, 70, 1600, 900}},
        {{901, 521}, {3, 3}, {191, 1, 519, 519}, {285, 0, 780, 780}, {380, 0, 1041, 1041}},
        {{900, 520}, {1000, 200}, {-50, 160, 1000, 200}, {176, 291, 1000, 200}, {400, 420, 1000, 200}},
        {{600, 400}, {1000, 100}, {-200, 150, 1000, 100}, {-49, 251, 1000, 100}, {100, 350, 1000, 100}},
        {{10, 4}, {4, 3}, {0, 2, 16, 12}, {0, 3, 24, 18}, {0, 4, 32, 24}},
    };
    TempDir dir;
    const fs::path intro = dir / "Intro";
    fs::create_directory(intro);
    write_png(intro / "a.png", solid_image(1, 1, Qt::white));
    QWidget root;
    root.resize(900, 520);
    IntroPlayer player(&root, intro, {});
    player.start();
    const qreal ratio = player.canvas->devicePixelRatioF();
    ASSERT_EQ(ratio, requested_scale_factor());
    for (const Case& c : cases) {
        const QRect placed = ratio == 1 ? c.at_ratio_1 : ratio == 2 ? c.at_ratio_2 : c.at_ratio_1_5;
        write_png(intro / "a.png", patterned_frame(c.frame));
        player.canvas->resize(c.canvas);
        player._show_frame(0);
        const QImage shown = player.canvas->grab().toImage();
        EXPECT_EQ(shown.size(), QSizeF(QSizeF(c.canvas) * ratio).toSize());
        const std::optional<std::string> wrong = first_wrong_pixel(shown, placed, placed.width() / c.frame.width());
        EXPECT_FALSE(wrong) << "canvas " << c.canvas.width() << "x" << c.canvas.height() << " frame "
                            << c.frame.width() << "x" << c.frame.height() << ": wrong at " << wrong.value_or("");
    }
}

}  // namespace
