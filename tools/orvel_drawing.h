#pragma once

#include <QPainter>
#include <QPointF>

enum class Mood { happy, surprised, sleepy };
enum class Arms { down, waving, whistling };

struct OrvelPose {
    double facing = 1;  // 1 looks right, -1 looks left
    double step = 0;    // -1 … 1, how far the feet are apart in a stride
    Mood mood = Mood::happy;
    Arms arms = Arms::down;
};

// Orvel: a round teal fellow in a tall striped hat, drawn standing on `feet`, `height` pixels tall.
void draw_orvel(QPainter& painter, QPointF feet, double height, const OrvelPose& pose);

// Orvel's head and shoulders looking right, filling a square of `side` pixels: the program's icon.
void draw_orvel_portrait(QPainter& painter, QPointF top_left, double side);

// Quill, his friend from the tarn: a round green frog.
void draw_frog(QPainter& painter, QPointF feet, double height, double facing);

// A little quaver, for whistled tunes.
void draw_note(QPainter& painter, QPointF centre, double size, const QColor& colour);

// Where a speech balloon's tail should point.
QPointF orvel_mouth(QPointF feet, double height, double facing);
QPointF frog_mouth(QPointF feet, double height);
