/*
 * Paints the background of a comic panel, as a landscape or, for a close-up, as a burst of rays.
 * draw_backdrop clips to the panel, so the parts may run past its edges, and draw_landscape stacks
 * sky, sun or moon, mountains, water, ground, trees and snow from back to front. Places and sizes
 * come from the caller's DemoRandom, so the number and order of draws shape the picture, and an
 * extra one shifts all that follow. The burst draws no random numbers.
 */
#include "tools/panel_backdrops.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

namespace {

void draw_sky(QPainter& p, const QRectF& r, const EpisodeLook& look, double horizon)
{
    // The gradient ends at the horizon and goes on as sky_bottom below it, so the whole panel is
    // covered.
    QLinearGradient sky(r.topLeft(), QPointF(r.left(), horizon));
    sky.setColorAt(0, look.sky_top);
    sky.setColorAt(1, look.sky_bottom);
    p.fillRect(r, sky);
}

void draw_sun(QPainter& p, QPointF c, double radius, const EpisodeLook& look)
{
    QRadialGradient glow(c, radius * 2.6);
    QColor halo = look.accent;
    halo.setAlpha(110);
    glow.setColorAt(0, halo);
    glow.setColorAt(1, Qt::transparent);
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(c, radius * 2.6, radius * 2.6);
    p.setBrush(look.accent);
    p.drawEllipse(c, radius, radius);
}

void draw_moon_and_stars(QPainter& p, const QRectF& r, double horizon, DemoRandom& random)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 240, 220));
    for (int i = 0; i < 40; ++i) {
        const QPointF star(random.uniform(r.left(), r.right()), random.uniform(r.top(), horizon));
        const double size = random.uniform(1.5, 4.5);
        p.drawEllipse(star, size, size);
    }
    const QPointF moon(r.left() + r.width() * random.uniform(0.6, 0.85), r.top() + r.height() * 0.18);
    const double radius = r.height() * 0.07;
    QPainterPath disc;
    disc.addEllipse(moon, radius, radius);
    QPainterPath bite;
    // The second disc is cut from the path, not painted over, because the sky behind is a
    // gradient. The crescent is left on the lower left.
    bite.addEllipse(moon + QPointF(radius * 0.45, -radius * 0.2), radius, radius);
    p.setBrush(QColor(0xfb, 0xf1, 0xc8));
    p.drawPath(disc.subtracted(bite));
}

void draw_mountains(QPainter& p, const QRectF& r, double base, const EpisodeLook& look, DemoRandom& random)
{
    QPainterPath range;
    range.moveTo(r.left(), base);
    QPainterPath caps;
    // Starting a tenth of the width outside puts the first peak within the first tenth of the
    // panel.
    double x = r.left() - r.width() * 0.1;
    while (x < r.right()) {
        const double half = r.width() * random.uniform(0.1, 0.2);
        const double height = r.height() * random.uniform(0.16, 0.3);
        const QPointF peak(x + half, base - height);
        range.lineTo(peak);
        range.lineTo(x + 2 * half, base);
        caps.moveTo(peak);
        caps.lineTo(peak + QPointF(-half * 0.3, height * 0.3));
        caps.lineTo(peak + QPointF(-half * 0.05, height * 0.22));
        caps.lineTo(peak + QPointF(half * 0.12, height * 0.3));
        caps.lineTo(peak + QPointF(half * 0.3, height * 0.3));
        caps.closeSubpath();
        // The next mountain begins 55 to 85 percent across this one, so they overlap. With a half
        // of 150 that is 165 to 255 further right.
        x += 2 * half * random.uniform(0.55, 0.85);
    }
    range.lineTo(r.right(), base);
    range.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(look.far_hills);
    p.drawPath(range);
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawPath(caps);
}

void draw_water(QPainter& p, const QRectF& r, double top, double bottom, const EpisodeLook& look, DemoRandom& random)
{
    p.fillRect(QRectF(r.left(), top, r.width(), bottom - top), look.water);
    p.setPen(QPen(QColor(255, 255, 255, 120), 3, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 14; ++i) {
        // A margin of 6 keeps the 3-pixel lines within the water, while their right ends may pass
        // the panel's edge and are clipped.
        const double y = random.uniform(top + 6, bottom - 6);
        const double x = random.uniform(r.left(), r.right());
        p.drawLine(QPointF(x, y), QPointF(x + random.uniform(20, 70), y));
    }
}

QPainterPath rolling_ground(const QRectF& r, double level, double wave)
{
    QPainterPath ground;
    ground.moveTo(r.left(), r.bottom());
    for (int i = 0; i <= 40; ++i) {
        const double x = r.left() + r.width() * i / 40.0;
        // One full wave spans the panel. Adding level to the angle makes the wave start elsewhere
        // when the ground height differs.
        ground.lineTo(x, level + wave * std::sin(i / 40.0 * 2 * std::numbers::pi + level));
    }
    ground.lineTo(r.right(), r.bottom());
    ground.closeSubpath();
    return ground;
}

void draw_pine(QPainter& p, QPointF foot, double height, const QColor& colour)
{
    p.setBrush(colour.darker(180));
    p.drawRect(QRectF(foot.x() - height * 0.04, foot.y() - height * 0.15, height * 0.08, height * 0.15));
    p.setBrush(colour);
    for (int tier = 0; tier < 3; ++tier) {
        // The tiers start 0.12, 0.37 and 0.62 of the height above the foot and are 0.4 tall, so
        // each covers the top of the one below, and the tip ends at 1.02.
        const double base = foot.y() - height * (0.12 + tier * 0.25);
        const double half = height * (0.3 - tier * 0.07);
        p.drawPolygon(QPolygonF({QPointF(foot.x() - half, base), QPointF(foot.x() + half, base),
                                 QPointF(foot.x(), base - height * 0.4)}));
    }
}

void draw_snowfall(QPainter& p, const QRectF& r, DemoRandom& random)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 210));
    // One flake per 9000 square pixels: 50 in a panel of 900 by 500.
    const int flakes = static_cast<int>(r.width() * r.height() / 9000);
    for (int i = 0; i < flakes; ++i) {
        const double size = random.uniform(2, 7);
        p.drawEllipse(QPointF(random.uniform(r.left(), r.right()), random.uniform(r.top(), r.bottom())), size, size);
    }
}

void draw_landscape(QPainter& p, const QRectF& r, const EpisodeLook& look, Shot shot, DemoRandom& random)
{
    const double ground = ground_line(r, shot);
    // In a panel 1000 high a wide shot has its ground at 880 and its horizon at 550, with water
    // from there to 820. Other shots have 920 and 800 and no water.
    const double horizon = shot == Shot::wide ? r.top() + r.height() * 0.55 : ground - r.height() * 0.12;
    draw_sky(p, r, look, horizon);
    if (look.weather == Weather::snow)
        draw_moon_and_stars(p, r, horizon, random);
    else
        draw_sun(p, QPointF(r.left() + r.width() * random.uniform(0.15, 0.85),
                            look.weather == Weather::dusk ? horizon : r.top() + r.height() * 0.2),
                 r.height() * 0.08, look);
    draw_mountains(p, r, horizon, look, random);
    if (shot == Shot::wide)
        draw_water(p, r, horizon, ground - r.height() * 0.06, look, random);
    p.setPen(QPen(QColor(0, 0, 0, 60), 3));
    p.setBrush(look.near_hills);
    // The wave of 0.025 is smaller than the rise of 0.03, so the surface stays above the ground
    // line, and feet placed on that line have the hill behind them.
    p.drawPath(rolling_ground(r, ground - r.height() * 0.03, r.height() * 0.025));
    p.setPen(Qt::NoPen);
    const QColor tree = look.weather == Weather::dusk ? QColor(0x3a, 0x23, 0x3e) : QColor(0x2f, 0x6b, 0x4a);
    // below(3) gives 0, 1 or 2, which makes three, two or one trees.
    for (int i = random.below(3); i < 3; ++i)
        draw_pine(p, QPointF(r.left() + r.width() * random.uniform(0.02, 0.98), ground - r.height() * 0.02),
                  r.height() * random.uniform(0.25, 0.45), tree);
    if (look.weather == Weather::snow)
        draw_snowfall(p, r, random);
}

// A tinted close-up background with speed lines bursting from the middle.
void draw_burst(QPainter& p, const QRectF& r, const EpisodeLook& look)
{
    p.fillRect(r, look.sky_bottom.lighter(110));
    p.setPen(Qt::NoPen);
    QColor ray = look.accent;
    ray.setAlpha(90);
    p.setBrush(ray);
    const QPointF c = r.center();
    // The diagonal is twice the way from the centre to a corner, so the straight ends of the rays
    // lie outside the panel.
    const double reach = std::hypot(r.width(), r.height());
    // Alternate sectors of 15 degrees are filled: 12 rays with gaps as wide as they are.
    for (int i = 0; i < 24; i += 2) {
        const double a0 = i * std::numbers::pi / 12, a1 = (i + 1) * std::numbers::pi / 12;
        p.drawPolygon(QPolygonF({c, c + QPointF(std::cos(a0), std::sin(a0)) * reach,
                                 c + QPointF(std::cos(a1), std::sin(a1)) * reach}));
    }
}

} // namespace

double ground_line(const QRectF& panel, Shot shot)
{
    // draw_landscape builds on the same line, so figures set on it fit the hills. In a wide panel
    // 500 high it lies 60 above the bottom.
    return panel.bottom() - panel.height() * (shot == Shot::wide ? 0.12 : 0.08);
}

void draw_backdrop(QPainter& painter, const QRectF& panel, const EpisodeLook& look, Shot shot, DemoRandom& random)
{
    painter.save();
    painter.setClipRect(panel);
    if (shot == Shot::closeup)
        draw_burst(painter, panel, look);
    else
        draw_landscape(painter, panel, look, shot, random);
    painter.restore();
}
