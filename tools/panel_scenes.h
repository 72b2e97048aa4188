#pragma once

#include "tools/demo_episodes.h"
#include "tools/demo_random.h"

#include <QPainter>
#include <QRectF>
#include <QString>

// One comic panel: a backdrop, Orvel (and Quill when he speaks or the dice say so), and the panel's script line.
void draw_panel(QPainter& painter, const QRectF& panel, const EpisodeLook& look, const QString& line, DemoRandom& random);

// A bold outlined caption, as used for sound effects and titles.
void draw_outlined_text(QPainter& painter, QPointF baseline_start, const QString& text, const QFont& font,
                        const QColor& fill, double outline);

void draw_panel_border(QPainter& painter, const QRectF& panel);
