/*
 * Plays small generated frames and checks where and how they appear: the overlay's size and
 * colour, the enlargement, the blending over black and the reuse of picture memory. Time is the
 * fixture's now, which a test moves forward before calling _tick() by hand, so the elapsed time
 * decides which frame is due. Tests of placement skip the clock, rewrite the frame's file and call
 * _show_frame(0) directly.
 */
#include "tests/support/intro_player_fixture.h"

#include "tests/support/qt_printers.h"

#include <QFrame>
#include <gtest/gtest.h>

namespace {

TEST_F(IntroPlayerTest, OverlayCoversTheRootAndFollowsItsSize)
{
    write_png(intro / "a.png", solid_image(320, 180, colour_of(0)));
    write_png(intro / "b.png", solid_image(320, 180, colour_of(1)));
    auto player = make_player();
    player->start();
    QFrame* overlay = root.findChild<QFrame*>(QStringLiteral("intro_overlay"));
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay, player->frame);
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(overlay->geometry(), root.rect());
    EXPECT_EQ(player->canvas->objectName(), QStringLiteral("intro_canvas"));
    EXPECT_EQ(player->canvas->geometry(), overlay->rect());
    EXPECT_EQ(picture()->geometry(), QRect(130, 80, 640, 360)) << "first frame measured against the real size";

    root.resize(1200, 700);
    EXPECT_EQ(overlay->geometry(), QRect(0, 0, 1200, 700));
    EXPECT_EQ(player->canvas->size(), QSize(1200, 700));
    // Resizing moves the overlay and the canvas but leaves the picture where it was; the new size
    // counts from the next frame drawn.
    EXPECT_EQ(picture()->geometry(), QRect(130, 80, 640, 360)) << "the frame on screen is not redrawn";

    // One and a half frame times is the middle of the second frame, well away from a rounding
    // edge. On 1200 × 700 the factor is 3, since 700 / 180 and 1200 / 320 both round down to it,
    // giving 960 × 540 at (120, 80).
    now += 1.5 / 30;
    player->_tick();
    EXPECT_EQ(picture()->geometry(), QRect(120, 80, 960, 540));
}

TEST_F(IntroPlayerTest, OverlayAndCanvasAreBlackAndWithoutBorder)
{
    add_frames(1);
    auto player = make_player();
    player->start();
    for (QWidget* widget : {static_cast<QWidget*>(player->frame.data()), player->canvas.data()}) {
        EXPECT_TRUE(widget->autoFillBackground()) << widget->objectName().toStdString();
        EXPECT_EQ(widget->palette().color(QPalette::Window), QColor(Qt::black)) << widget->objectName().toStdString();
    }
    EXPECT_EQ(player->frame->frameWidth(), 0);
    // The canvas fills the frame's contents exactly, so no strip of another colour can show at the
    // edge.
    EXPECT_EQ(player->frame->contentsRect(), player->canvas->geometry());
}

TEST_F(IntroPlayerTest, FrameIsEnlargedByAWholeFactorAndCentred)
{
    struct Case {
        QSize canvas;
        QSize frame;
        QRect placed;
    };
    // The factor is the smaller of the two whole quotients, but at least 1, and halves round down.
    // For 3 × 3 on 901 × 521 it is min(300, 173) = 173, so the side is 519 and the corner (450 -
    // 259, 260 - 259) = (191, 1).
    const Case cases[] = {
        {{900, 520}, {320, 180}, {130, 80, 640, 360}},   // scale 2, centre (450, 260)
        {{900, 520}, {1000, 200}, {-50, 160, 1000, 200}},  // scale 1, cut off on both sides
        {{1920, 1080}, {320, 180}, {0, 0, 1920, 1080}},
        {{901, 521}, {3, 3}, {191, 1, 519, 519}},
        {{901, 520}, {641, 1}, {130, 260, 641, 1}},
        {{10, 4}, {4, 3}, {0, 2, 16, 12}},  // a canvas not laid out yet counts as 16 × 16
    };
    write_png(intro / "a.png", solid_image(1, 1, colour_of(0)));
    auto player = make_player();
    player->start();
    for (const Case& c : cases) {
        // The same path gets new content each time, which works because _show_frame reads the file
        // again.
        write_png(intro / "a.png", solid_image(c.frame.width(), c.frame.height(), colour_of(1)));
        player->canvas->resize(c.canvas);
        player->_show_frame(0);
        EXPECT_EQ(picture()->geometry(), c.placed) << c.canvas.width() << "x" << c.canvas.height();
        EXPECT_EQ(player->_photo->size(), c.placed.size());
    }
}

TEST_F(IntroPlayerTest, SemiTransparentPixelsShowExactlyAsOverBlack)
{
    const QColor colours[] = {QColor(200, 100, 50, 128), QColor(255, 255, 255, 1), QColor(99, 180, 255, 127)};
    QImage source(3, 1, QImage::Format_RGBA8888);
    for (int x = 0; x < 3; ++x)
        source.setPixelColor(x, 0, colours[x]);
    write_png(intro / "a.png", source);
    auto player = make_player();
    player->start();
    player->canvas->resize(45, 20);  // scale 15: 45 × 15 at (0, 3)
    player->_show_frame(0);
    const QImage shown = player->canvas->grab().toImage();
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 45; ++x) {
            QRgb expected = qRgb(0, 0, 0);
            if (y >= 3 && y < 18) {
                const QColor c = colours[x / 15];
                // Blending over black leaves channel × alpha / 255, and adding 127 rounds it to
                // the nearest value: 200 at alpha 128 gives 25727 / 255 = 100.
                const auto over = [&c](int channel) { return (channel * c.alpha() + 127) / 255; };
                expected = qRgb(over(c.red()), over(c.green()), over(c.blue()));
            }
            // The mask drops the alpha byte, so only the colours are compared.
            ASSERT_EQ(shown.pixel(x, y) & 0xFFFFFF, expected & 0xFFFFFF) << x << "," << y;
        }
    }
}

TEST_F(IntroPlayerTest, FramesOfOneSizeTakeTurnsInTwoBuffers)
{
    add_frames(4);
    auto player = make_player(10);
    player->start();
    std::vector<const uchar*> memory;
    // At 10 frames a second these times fall just inside frames 1, 2 and 3. The address is noted
    // before each step, so memory[0] belongs to frame 0 and the last entry to frame 3.
    for (double elapsed : {0.11, 0.21, 0.31}) {
        memory.push_back(player->_photo->toImage().constBits());
        now = 1000.0 + elapsed;
        player->_tick();
    }
    memory.push_back(player->_photo->toImage().constBits());
    EXPECT_NE(memory[0], memory[1]);
    // Frames 0 and 2 share one buffer, 1 and 3 the other, so a new frame is not written over the
    // one on screen.
    EXPECT_EQ(memory[0], memory[2]);
    EXPECT_EQ(memory[1], memory[3]);
    EXPECT_EQ(shown_frame(*player), 3);
}

}  // namespace
