#pragma once

#include "tools/demo_episodes.h"
#include "tools/demo_random.h"

#include <QPainter>
#include <QRectF>

enum class Shot { wide, medium, closeup };

// Where the characters of a shot stand, as a y coordinate inside the panel.
double ground_line(const QRectF& panel, Shot shot);

void draw_backdrop(QPainter& painter, const QRectF& panel, const EpisodeLook& look, Shot shot, DemoRandom& random);
