/*
 * Draws one comic panel from its script line, whose two-character prefix picks the kind of text:
 * Q: for Quill's speech, *: for a whistled sound effect, and any other line that isn't empty for
 * Orvel's speech. draw_panel picks a shot, paints the backdrop, then fixes positions and pose in a
 * Cast that the drawing helpers only read. The text follows the figures so that it lies over them.
 * The steps share one DemoRandom, so adding, dropping or reordering a draw shifts the numbers that
 * later choices get.
 */
#include "tools/panel_scenes.h"

#include "tools/demo_style.h"
#include "tools/orvel_drawing.h"
#include "tools/panel_backdrops.h"

#include <QFontMetricsF>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// The frog's feet and height are filled in even when frog is false, so test the flag before
// drawing him.
struct Cast {
    QPointF orvel_feet;
    double orvel_height;
    OrvelPose pose;
    bool frog;
    QPointF frog_feet;
    double frog_height;
};

// Quill never gets a close-up: he is too small to fill one.
Shot pick_shot(const QRectF& panel, const QString& line, DemoRandom& random)
{
    if (panel.width() > panel.height() * 1.4)
        return random.chance(0.8) ? Shot::wide : Shot::medium;
    // The dice are rolled before the prefix is tested, so Quill's lines use up a draw here too.
    return random.chance(0.35) && !line.startsWith("Q:") ? Shot::closeup : Shot::medium;
}

OrvelPose pick_pose(DemoRandom& random, const QString& line)
{
    OrvelPose pose;
    pose.facing = random.chance(0.5) ? 1 : -1;
    pose.step = random.chance(0.4) ? random.uniform(-1, 1) : 0;
    const int arms = random.below(4);
    // A whistled line overrides the roll above, which is made all the same.
    pose.arms = line.startsWith("*:") ? Arms::whistling : arms == 0 ? Arms::waving : Arms::down;
    pose.mood = line.contains('!') ? Mood::surprised : random.chance(0.15) ? Mood::sleepy : Mood::happy;
    return pose;
}

// In a medium shot a narrow panel limits him by its width: at 300 by 600 he is 240 tall, not 330.
double orvel_height(const QRectF& panel, Shot shot)
{
    switch (shot) {
    case Shot::wide: return panel.height() * 0.36;
    case Shot::medium: return std::min(panel.height() * 0.55, panel.width() * 0.8);
    case Shot::closeup: break;
    }
    return panel.height() * 1.1;
}

// A close-up puts his eyes a little below the middle and lets the hat run out at the top.
double feet_line(const QRectF& panel, Shot shot, double height)
{
    // In a close-up 400 high he is 440 tall and his feet land 460.8 below the top edge, outside
    // the panel, where draw_panel's clip cuts him off.
    return shot == Shot::closeup ? panel.top() + panel.height() * 0.58 + height * 0.52 : ground_line(panel, shot);
}

// Quill stands beside Orvel, on whichever side has room.
double frog_x(const QRectF& panel, const Cast& cast, bool orvel_on_left)
{
    // Reads Orvel's feet and both heights, so place_cast must set these first. With heights of 200
    // and 84 the gap is 72 + 42 = 114, and 33.6 more must fit before the edge.
    const double gap = cast.orvel_height * 0.36 + cast.frog_height * 0.5;
    const double right = cast.orvel_feet.x() + gap, left = cast.orvel_feet.x() - gap;
    const double margin = cast.frog_height * 0.4;
    if (orvel_on_left)
        return right + margin < panel.right() ? right : left;
    return left - margin > panel.left() ? left : right;
}

Cast place_cast(const QRectF& panel, Shot shot, const QString& line, DemoRandom& random)
{
    Cast cast;
    cast.pose = pick_pose(random, line);
    cast.frog = line.startsWith("Q:") || (shot != Shot::closeup && random.chance(0.3));
    // Two of them need more room than Orvel alone.
    cast.orvel_height = orvel_height(panel, shot) * (cast.frog && shot == Shot::medium ? 0.75 : 1.0);
    const double ground = feet_line(panel, shot, cast.orvel_height);
    // The distance from the nearer side edge; with Quill present it is fixed and uses no draw.
    const double x = panel.width() * (cast.frog ? 0.3 : random.uniform(0.22, 0.42));
    const bool left_side = random.chance(0.5);
    cast.orvel_feet = QPointF(left_side ? panel.left() + x : panel.right() - x, ground);
    cast.frog_height = cast.orvel_height * 0.42;
    cast.frog_feet = QPointF(frog_x(panel, cast, left_side), ground);
    // Replaces the rolled facing so that Orvel looks at Quill; draw_cast gives Quill the opposite
    // sign, so he looks back.
    if (cast.frog)
        cast.pose.facing = cast.frog_feet.x() > cast.orvel_feet.x() ? 1 : -1;
    return cast;
}

void draw_cast(QPainter& p, const Cast& cast)
{
    draw_orvel(p, cast.orvel_feet, cast.orvel_height, cast.pose);
    if (cast.frog)
        draw_frog(p, cast.frog_feet, cast.frog_height, -cast.pose.facing);
    if (cast.pose.arms == Arms::whistling) {
        const QPointF mouth = orvel_mouth(cast.orvel_feet, cast.orvel_height, cast.pose.facing);
        const double size = cast.orvel_height * 0.18;
        // The notes climb away from his mouth on the side he faces: at a height of 200 they are
        // shifted 61, 90 and 119 across and 40, 79 and 119 up.
        for (int i = 1; i <= 3; ++i)
            draw_note(p, mouth + QPointF(cast.pose.facing * size * (0.9 + 0.8 * i), -size * 1.1 * i), size, INK);
    }
}

QFont balloon_font(double panel_height)
{
    return demo_font(std::clamp(static_cast<int>(panel_height * 0.055), 26, 40), QFont::DemiBold);
}

void draw_balloon(QPainter& p, const QRectF& panel, const QString& text, QPointF speaker)
{
    const QFont font = balloon_font(panel.height());
    const QFontMetricsF metrics(font);
    const double max_w = std::min(panel.width() * 0.55, 480.0);
    QRectF text_box = metrics.boundingRect(QRectF(0, 0, max_w, 1000), Qt::TextWordWrap | Qt::AlignCenter, text);
    // An ellipse cuts the corners of its box, so it has to be larger than the text. Even without
    // the fixed padding, a corner gives (0.5 / 0.72)² + (0.5 / 0.8)² = 0.87, below 1 and so
    // inside.
    QRectF shape = text_box.adjusted(-text_box.width() * 0.22 - 18, -text_box.height() * 0.3 - 14,
                                     text_box.width() * 0.22 + 18, text_box.height() * 0.3 + 14);
    const double cx = speaker.x() < panel.center().x() ? panel.left() + panel.width() * 0.66
                                                        : panel.left() + panel.width() * 0.34;
    const double half = shape.width() / 2;
    // std::clamp needs its lower bound not to exceed the upper one: the balloon must be at least
    // 32 narrower than the panel.
    shape.moveTopLeft(QPointF(std::clamp(cx - half, panel.left() + 16, panel.right() - 16 - shape.width()),
                              panel.top() + 18));

    QPainterPath balloon;
    balloon.addEllipse(shape);
    const QPointF base = shape.center() + QPointF(0, shape.height() * 0.3);
    const QPointF reach = (speaker - base) * 0.7;
    const double length = std::hypot(reach.x(), reach.y());
    // The tail goes 70% of the way to the mouth, but at most 30% of the panel height: in a panel
    // 400 high a reach of 200 is cut to 120. The inner max avoids dividing by zero when mouth and
    // base coincide.
    const QPointF tip = base + reach * std::min(1.0, panel.height() * 0.3 / std::max(length, 1.0));
    const double spread = std::min(shape.width() * 0.08, 26.0);
    QPainterPath tail;
    tail.addPolygon(QPolygonF({base + QPointF(-spread, 0), tip, base + QPointF(spread, 0)}));
    tail.closeSubpath();
    p.setPen(QPen(INK, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    // Uniting the shapes before stroking leaves one outline, with no line between balloon and
    // tail.
    p.drawPath(balloon.united(tail).simplified());

    p.setFont(font);
    p.setPen(INK);
    text_box.moveCenter(shape.center());
    p.drawText(text_box, Qt::TextWordWrap | Qt::AlignCenter, text);
}

void draw_sound_effect(QPainter& p, const QRectF& panel, const QString& text, const EpisodeLook& look, bool left)
{
    const QFont font = demo_font(static_cast<int>(std::min(panel.height() * 0.16, panel.width() * 0.12)),
                                 QFont::ExtraBold);
    const double width = QFontMetricsF(font).horizontalAdvance(text);
    const double x = left ? panel.left() + panel.width() * 0.06 : panel.right() - panel.width() * 0.06 - width;
    p.save();
    // The origin moves to the middle of the baseline first, so the words tilt about their own
    // centre.
    p.translate(x + width / 2, panel.top() + panel.height() * 0.24);
    p.rotate(left ? -8 : 7);
    draw_outlined_text(p, QPointF(-width / 2, 0), text, font, look.accent, font.pixelSize() * 0.09);
    p.restore();
}

} // namespace

void draw_outlined_text(QPainter& painter, QPointF baseline_start, const QString& text, const QFont& font,
                        const QColor& fill, double outline)
{
    QPainterPath path;
    path.addText(baseline_start, font, text);
    // The stroke is centred on the letter edge and the fill then covers its inner half, so a pen
    // of twice the width leaves the requested outline visible.
    painter.setPen(QPen(INK, outline * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawPath(path);
}

void draw_panel(QPainter& painter, const QRectF& panel, const EpisodeLook& look, const QString& line, DemoRandom& random)
{
    const Shot shot = pick_shot(panel, line, random);
    draw_backdrop(painter, panel, look, shot, random);
    const Cast cast = place_cast(panel, shot, line, random);
    painter.save();
    painter.setClipRect(panel);
    draw_cast(painter, cast);
    const QString words = line.mid(2).trimmed();
    if (line.startsWith("*:"))
        draw_sound_effect(painter, panel, words, look, cast.orvel_feet.x() > panel.center().x());
    else if (line.startsWith("Q:"))
        draw_balloon(painter, panel, words, frog_mouth(cast.frog_feet, cast.frog_height));
    else if (!line.isEmpty())
        draw_balloon(painter, panel, words, orvel_mouth(cast.orvel_feet, cast.orvel_height, cast.pose.facing));
    painter.restore();
    // Drawn after the clip is lifted, because half of the border's stroke lies outside the panel
    // rectangle.
    draw_panel_border(painter, panel);
}

void draw_panel_border(QPainter& painter, const QRectF& panel)
{
    painter.setPen(QPen(INK, 6, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(panel);
}
