#include "tests/e2e/e2e_support.h"
#include "tests/image_fixtures.h"
#include "tests/qt_printers.h"
#include "tests/test_support.h"

#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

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
    VirtualDisplay display;
    ViewerRun run(display, link_viewer_into(setup.base.path()));

    const std::optional<QString> window = display.wait_for_window(kTitle, 20000);
    ASSERT_TRUE(window) << run.standard_error().toStdString();
    const QRect area = display.window_geometry(*window);
    const int scale = std::min(area.width() / 16, area.height() / 9);
    ASSERT_GE(scale, 2);
    const QRect picture(area.width() / 2 - 8 * scale, area.height() / 2 - scale * 9 / 2, 16 * scale, 9 * scale);
    const QPoint in_left(picture.left() + scale, picture.center().y());
    const QPoint in_right(picture.right() - scale, picture.center().y());
    // The window may be mapped a moment before its first paint.
    QImage shot;
    do {
        shot = display.screenshot().copy(area);
    } while (shot.pixelColor(in_right) != kRight && run.milliseconds_since_start() < 4500);
    ASSERT_LT(run.milliseconds_since_start(), 5000) << "the screenshot came too late to see the intro";
    const auto at = [&shot](int x, int y) { return shot.pixelColor(x, y); };
    EXPECT_EQ(at(in_left.x(), in_left.y()), kLeft);
    EXPECT_EQ(at(in_right.x(), in_right.y()), kRight);
    EXPECT_EQ(at(picture.left(), picture.top()), QColor(100, 50, 25));
    EXPECT_EQ(at(picture.left() + scale - 1, picture.top() + scale - 1), QColor(100, 50, 25));
    EXPECT_EQ(at(picture.left() + scale, picture.top() + scale - 1), kLeft) << "hard pixel edges";
    EXPECT_EQ(at(0, 0), QColor(Qt::black));
    EXPECT_EQ(at(area.width() - 1, area.height() - 1), QColor(Qt::black));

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
