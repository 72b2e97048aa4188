/*
 * Paints the extras: a sheet of figures, a map and a palette chart, each in its own image. A
 * picture is first cleared or filled whole, since a new QImage holds undefined pixels, and is then
 * layered from back to front. The palette takes its titles and colours from demo_episodes, while
 * the other two have their layout in the code. Text needs a QGuiApplication to exist before
 * extras_pictures is called.
 */
#include "tools/extras_pictures.h"

#include "tools/demo_episodes.h"
#include "tools/demo_random.h"
#include "tools/demo_style.h"
#include "tools/orvel_drawing.h"
#include "tools/panel_scenes.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace {

// Cream letters with a dark outline read well on light and dark backgrounds alike.
void label(QPainter& p, QPointF centre_baseline, const QString& text, int pixels)
{
    // Half the measured width is taken off x, so the given point is the middle of the text on its
    // baseline. The outline grows with the letters: 64 pixels give 5.12.
    const QFont font = demo_font(pixels, QFont::Bold);
    const double width = QFontMetricsF(font).horizontalAdvance(text);
    draw_outlined_text(p, centre_baseline - QPointF(width / 2, 0), text, font, CREAM, pixels * 0.08);
}

QImage character_sheet()
{
    QImage image(1600, 1000, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    label(p, {800, 110}, "Tarnwhistle Orvel — model sheet", 64);
    struct Pose {
        double x;
        OrvelPose pose;
        const char* name;
    };
    // The figures stand on y 800. At a height of 420 one unit of the drawing is 4.2 pixels, so the
    // pompom, about 130 units up, ends near y 250, well under the title.
    const Pose poses[] = {
        {230, {1, 0, Mood::happy, Arms::down}, "front"},
        {580, {-1, 0.8, Mood::happy, Arms::waving}, "waving"},
        {930, {1, 0, Mood::happy, Arms::whistling}, "whistling"},
        {1260, {-1, 0, Mood::sleepy, Arms::down}, "sleepy"},
    };
    for (const Pose& pose : poses) {
        draw_orvel(p, {pose.x, 800}, 420, pose.pose);
        label(p, {pose.x, 900}, pose.name, 44);
    }
    draw_frog(p, {1480, 800}, 150, -1);
    label(p, {1480, 900}, "Quill", 44);
    return image;
}

QPainterPath lake_shape()
{
    QPainterPath lake;
    // The last curve ends where the first began, at (520, 380), so the outline has no gap.
    lake.moveTo(520, 380);
    lake.cubicTo(700, 300, 950, 330, 1000, 470);
    lake.cubicTo(1050, 620, 860, 720, 690, 690);
    lake.cubicTo(520, 660, 400, 560, 430, 470);
    lake.cubicTo(445, 420, 480, 395, 520, 380);
    return lake;
}

void draw_map_hill(QPainter& p, QPointF foot, double size)
{
    p.setPen(QPen(INK, 3));
    p.setBrush(QColor(0xb8, 0x9a, 0x6a));
    p.drawPolygon(QPolygonF({foot + QPointF(-size, 0), foot + QPointF(0, -size * 1.1), foot + QPointF(size, 0)}));
}

void draw_compass(QPainter& p, QPointF c, double r)
{
    p.setPen(QPen(INK, 3));
    // The points go clockwise from north: i = 0 gives (0, -1), up on the screen, and is the red
    // one. Each is a thin triangle whose side corner is turned 0.5 radians further on.
    for (int i = 0; i < 4; ++i) {
        const double a = i * std::numbers::pi / 2;
        const QPointF tip = c + QPointF(std::sin(a), -std::cos(a)) * r;
        const QPointF side = c + QPointF(std::sin(a + 0.5), -std::cos(a + 0.5)) * r * 0.22;
        p.setBrush(i == 0 ? QColor(0xd9, 0x46, 0x3b) : CREAM);
        p.drawPolygon(QPolygonF({c, side, tip}));
    }
    p.setFont(demo_font(36, QFont::Bold));
    p.drawText(QRectF(c.x() - 30, c.y() - r - 56, 60, 50), Qt::AlignCenter, "N");
}

QImage map_picture()
{
    QImage image(1400, 1000, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(image.rect(), QColor(0xf1, 0xe2, 0xbd));
    p.setPen(QPen(QColor(0x8a, 0x6d, 0x43), 14));
    p.drawRect(image.rect().adjusted(20, 20, -20, -20));
    p.setPen(QPen(INK, 4));
    p.setBrush(QColor(0x6f, 0xb3, 0xd2));
    p.drawPath(lake_shape());
    // Hills and reeds take their numbers from one generator with a fixed seed, so another hill
    // count would also move the reeds.
    DemoRandom random(7);
    for (int i = 0; i < 9; ++i)
        draw_map_hill(p, {random.uniform(520, 1000), random.uniform(170, 260)}, random.uniform(40, 80));
    p.setPen(QPen(INK, 5, Qt::DotLine, Qt::RoundCap));
    // draw_map_hill leaves its brown brush set, and the open path would be filled with it.
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    path.moveTo(1170, 820);
    path.cubicTo(1000, 820, 1100, 650, 1050, 500);
    path.cubicTo(1000, 350, 820, 300, 760, 230);
    // Drawn ahead of the house, whose wall then covers the start at (1170, 820).
    p.drawPath(path);
    p.setPen(QPen(INK, 3));
    p.setBrush(QColor(0xd9, 0x46, 0x3b));
    p.drawPolygon(QPolygonF({QPointF(1140, 790), QPointF(1200, 740), QPointF(1260, 790)}));
    p.setBrush(CREAM);
    p.drawRect(QRectF(1150, 790, 100, 70));
    p.setPen(QPen(QColor(0x4a, 0x7a, 0x3a), 4));
    for (int i = 0; i < 16; ++i) {
        const double x = 330 + i * 9 + random.uniform(-3, 3);
        p.drawLine(QPointF(x, 600), QPointF(x + random.uniform(-8, 8), 600 - random.uniform(30, 60)));
    }
    p.setPen(INK);
    p.setFont(demo_font(44, QFont::Bold));
    p.drawText(QRectF(560, 470, 380, 80), Qt::AlignCenter, "The Tarn");
    p.setFont(demo_font(30, QFont::DemiBold));
    p.drawText(QRectF(480, 268, 400, 50), Qt::AlignCenter, "Whistle Hill");
    p.drawText(QRectF(200, 620, 300, 50), Qt::AlignCenter, "Quill's Reeds");
    p.drawText(QRectF(1060, 870, 280, 50), Qt::AlignCenter, "Orvel's House");
    draw_compass(p, {210, 230}, 90);
    draw_orvel(p, {1030, 560}, 90, {-1, 0.6, Mood::happy, Arms::down});
    return image;
}

QImage palette_picture()
{
    QImage image(1200, 640, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(image.rect(), QColor(0x2a, 0x27, 0x3a));
    int row = 0;
    for (const DemoEpisode& episode : demo_episodes()) {
        // Rows are 190 apart, so three fit the 640 pixels: they start at 60, 250 and 440, and a
        // fourth would begin at 630.
        const double y = 60 + row++ * 190;
        const EpisodeLook& l = episode.look;
        const QColor swatches[] = {l.sky_top, l.sky_bottom, l.far_hills, l.near_hills, l.water, l.accent};
        label(p, {220, y + 95}, episode.title, 36);
        // The count has to match the swatches array. The sixth swatch ends at x 440 + 5 * 120 +
        // 100 = 1140, inside the 1200.
        for (int i = 0; i < 6; ++i) {
            p.setPen(QPen(CREAM, 3));
            p.setBrush(swatches[i]);
            p.drawRoundedRect(QRectF(440 + i * 120, y + 20, 100, 120), 14, 14);
        }
    }
    return image;
}

} // namespace

std::vector<ExtrasPicture> extras_pictures()
{
    return {
        {"character-sheet.png", character_sheet()},
        {"map.png", map_picture()},
        {"palette.png", palette_picture()},
    };
}
