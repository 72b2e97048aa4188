/*
 * Draws the comic's figures from ellipses and paths in a unit frame, so one set of coordinates
 * serves different sizes and both directions. A UnitFrame moves, scales and if needed mirrors the
 * painter and sets the outline pen; the part functions then draw in those units, with y pointing
 * down, so heights are negative. They rely on that pen and on the order of the calls, since later
 * parts cover earlier ones. The portrait reuses body, face and hat under a changed transform.
 */
#include "tools/orvel_drawing.h"

#include "tools/demo_style.h"

#include <QPainterPath>

#include <cmath>

namespace {

const QColor TEAL(0x3f, 0xa7, 0xa0);
const QColor TEAL_SHADE(0x2c, 0x7d, 0x78);
const QColor BELLY(0xcd, 0xeb, 0xd9);
const QColor HAT_RED(0xd9, 0x46, 0x3b);
const QColor POMPOM(0xf7, 0xc9, 0x48);
const QColor BEAK(0xf0, 0x8a, 0x3c);
const QColor BLUSH(0xf2, 0x9b, 0xb0, 170);
const QColor BRASS(0xe8, 0xb9, 0x4a);

// Everything is drawn in a frame 100 units tall, feet at the origin, looking right.
class UnitFrame {
public:
    UnitFrame(QPainter& painter, QPointF feet, double height, double facing) : p_(painter)
    {
        p_.save();
        p_.translate(feet);
        // Translating first keeps the feet in the caller's pixels. With a height of 420 the factor
        // is 4.2, which also widens the 2.2 pen to about 9 pixels. A negative x factor mirrors the
        // figure.
        p_.scale(height / 100.0 * (facing < 0 ? -1 : 1), height / 100.0);
        p_.setPen(QPen(INK, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
    // Undoes transform and pen at the end of the caller's scope. A copy would restore a second
    // time, hence the deleted copy operations.
    ~UnitFrame() { p_.restore(); }
    UnitFrame(const UnitFrame&) = delete;
    UnitFrame& operator=(const UnitFrame&) = delete;

private:
    QPainter& p_;
};

void ellipse(QPainter& p, QPointF c, double rx, double ry, const QColor& fill)
{
    p.setBrush(fill);
    p.drawEllipse(c, rx, ry);
}

void draw_feet(QPainter& p, double step)
{
    // The centres of the feet are 24 units apart at step 0, 38 at step 1 and 10 at step -1.
    ellipse(p, {-11 - step * 7, -4}, 10, 5, BEAK);
    ellipse(p, {13 + step * 7, -4 + std::abs(step) * 2}, 10, 5, BEAK);
}

void draw_arm(QPainter& p, QPointF shoulder, double angle_deg)
{
    p.save();
    p.translate(shoulder);
    // Positive angles turn clockwise, so 20 swings the hanging arm to the left and -150 lifts it
    // to the upper right.
    p.rotate(angle_deg);
    ellipse(p, {0, 9}, 5.5, 11, TEAL);
    p.restore();
}

void draw_body(QPainter& p)
{
    ellipse(p, {0, -38}, 30, 32, TEAL);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(TEAL_SHADE);
    QPainterPath shade;
    shade.addEllipse(QPointF(0, -38), 29, 31);
    QPainterPath cut;
    cut.addEllipse(QPointF(6, -42), 29, 31);
    // Cutting away a copy shifted right and up leaves a crescent along the lower left edge.
    p.drawPath(shade.subtracted(cut));
    p.restore();
    ellipse(p, {4, -28}, 18, 19, BELLY);
}

void draw_face(QPainter& p, Mood mood)
{
    for (double x : {6.0, 22.0}) {
        if (mood == Mood::sleepy) {
            p.setBrush(Qt::NoBrush);
            // drawArc counts in sixteenths of a degree, anticlockwise from the right: 200 to 340
            // degrees is the lower curve, which reads as a closed lid.
            p.drawArc(QRectF(x - 6, -55, 12, 8), 200 * 16, 140 * 16);
            continue;
        }
        const double r = mood == Mood::surprised ? 8.5 : 7.5;
        ellipse(p, {x, -52}, r, r + 1, Qt::white);
        ellipse(p, {x + 2.5, -51}, mood == Mood::surprised ? 2.6 : 3.8, mood == Mood::surprised ? 2.6 : 4.2, INK);
        p.save();
        // The glint has a radius of 1.3 and would vanish under the 2.2-wide outline.
        p.setPen(Qt::NoPen);
        ellipse(p, {x + 3.8, -53}, 1.3, 1.3, Qt::white);
        p.restore();
    }
    p.save();
    p.setPen(Qt::NoPen);
    ellipse(p, {-2, -42}, 5, 3, BLUSH);
    p.restore();
    QPolygonF beak({QPointF(24, -45), QPointF(36, -40), QPointF(24, -36)});
    p.setBrush(BEAK);
    p.drawPolygon(beak);
    if (mood == Mood::surprised)
        ellipse(p, {16, -33}, 3, 3.5, INK);
}

void draw_hat(QPainter& p)
{
    QPainterPath cone;
    cone.moveTo(-24, -62);
    cone.cubicTo(-18, -90, 0, -112, 18, -122);
    cone.cubicTo(14, -100, 22, -80, 26, -62);
    cone.closeSubpath();
    p.setBrush(HAT_RED);
    p.drawPath(cone);
    p.save();
    // IntersectClip keeps a clip the caller has set. The stripes paint over the inner half of the
    // cone's outline, so it is drawn once more after the restore.
    p.setClipPath(cone, Qt::IntersectClip);
    p.setPen(Qt::NoPen);
    p.setBrush(CREAM);
    for (double y = -110; y < -62; y += 16)
        p.drawRect(QRectF(-30, y, 60, 7));
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.drawPath(cone);
    p.setBrush(CREAM);
    p.drawRoundedRect(QRectF(-29, -68, 58, 11), 5, 5);
    ellipse(p, {19, -123}, 7.5, 7.5, POMPOM);
}

void draw_whistle(QPainter& p)
{
    p.save();
    p.translate(34, -40);
    p.rotate(-12);
    p.setBrush(BRASS);
    p.drawRoundedRect(QRectF(0, -3.5, 24, 7), 3, 3);
    p.setBrush(INK);
    p.drawEllipse(QPointF(9, 0), 1.3, 1.3);
    p.drawEllipse(QPointF(15, 0), 1.3, 1.3);
    p.restore();
}

void draw_arms(QPainter& p, Arms arms)
{
    switch (arms) {
    case Arms::down:
        draw_arm(p, {-27, -42}, 20);
        draw_arm(p, {27, -42}, -20);
        break;
    case Arms::waving:
        draw_arm(p, {-27, -42}, 20);
        draw_arm(p, {26, -50}, -150);
        break;
    case Arms::whistling:
        draw_arm(p, {-27, -42}, 20);
        // Comes before the front arm, so that the arm lies over it.
        draw_whistle(p);
        draw_arm(p, {24, -40}, -80);
        break;
    }
}

} // namespace

void draw_orvel(QPainter& painter, QPointF feet, double height, const OrvelPose& pose)
{
    UnitFrame frame(painter, feet, height, pose.facing);
    draw_feet(painter, pose.step);
    draw_body(painter);
    draw_face(painter, pose.mood);
    draw_hat(painter);
    draw_arms(painter, pose.arms);
}

void draw_orvel_portrait(QPainter& painter, QPointF top_left, double side)
{
    // The square of the unit frame shown: from the lowered pompom down to the belly, beak included.
    const QRectF shown(-32, -98, 70, 70);
    // The feet end up below the square: with a side of 32 one unit is about 0.46 pixels, and they
    // land near y 45.
    const double scale = side / shown.width();
    UnitFrame frame(painter, top_left - shown.topLeft() * scale, 100 * scale, 1);
    // Outlines as thick as the comic's, measured on the device: the squashed hat would otherwise
    // thin its lines below a pixel, and those come out as faint, blended smudges.
    QPen outline = painter.pen();
    outline.setCosmetic(true);
    outline.setWidthF(outline.widthF() * scale);
    painter.setPen(outline);
    draw_body(painter);
    draw_face(painter, Mood::happy);
    // The hat at half its height, pivoting on its brim, leaves room for a face that reads at 16 pixels.
    const double brim_y = -62;
    // Scaling about the brim keeps it in place, while the pompom's top moves from -130.5 to -62 -
    // 68.5 / 2 = -96.25, just inside the square, which starts at -98.
    painter.translate(0, brim_y);
    painter.scale(1, 0.5);
    painter.translate(0, -brim_y);
    draw_hat(painter);
}

void draw_frog(QPainter& painter, QPointF feet, double height, double facing)
{
    const QColor green(0x7c, 0xb8, 0x4a), pale(0xd8, 0xec, 0xa8);
    // The eyes end 78 units up, so the frog is lower than `height`. Its shape is symmetrical, and
    // the pupils alone show which way it looks.
    UnitFrame frame(painter, feet, height, facing);
    ellipse(painter, {-18, -6}, 14, 7, green);
    ellipse(painter, {18, -6}, 14, 7, green);
    ellipse(painter, {0, -34}, 40, 32, green);
    ellipse(painter, {0, -24}, 26, 18, pale);
    for (double x : {-18.0, 18.0}) {
        ellipse(painter, {x, -66}, 12, 12, green);
        ellipse(painter, {x, -66}, 7.5, 8, Qt::white);
        ellipse(painter, {x + 2.5, -65}, 3.5, 4, INK);
    }
    painter.setBrush(Qt::NoBrush);
    painter.drawArc(QRectF(-22, -58, 44, 22), 200 * 16, 140 * 16);
}

void draw_note(QPainter& painter, QPointF centre, double size, const QColor& colour)
{
    painter.save();
    painter.setPen(QPen(colour, size * 0.12, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(colour);
    painter.translate(centre);
    painter.rotate(-20);
    painter.drawEllipse(QPointF(0, 0), size * 0.32, size * 0.24);
    // Turned back, so that the tilt applies to the head and the stem stands upright.
    painter.rotate(20);
    painter.drawLine(QPointF(size * 0.28, -size * 0.08), QPointF(size * 0.28, -size * 0.95));
    QPainterPath flag;
    flag.moveTo(size * 0.28, -size * 0.95);
    flag.cubicTo(size * 0.45, -size * 0.7, size * 0.75, -size * 0.65, size * 0.6, -size * 0.35);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(flag);
    painter.restore();
}

QPointF orvel_mouth(QPointF feet, double height, double facing)
{
    // These units belong to the beak in draw_face and have to move with it. Here facing is a
    // factor and should be 1 or -1, while UnitFrame looks at its sign alone.
    return feet + QPointF(facing * 30, -44) * (height / 100.0);
}

QPointF frog_mouth(QPointF feet, double height)
{
    return feet + QPointF(0, -50) * (height / 100.0);
}
