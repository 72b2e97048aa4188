#pragma once

#include <QRect>
#include <QRectF>
#include <QSize>

class QGraphicsItem;
class QGraphicsPixmapItem;
class QGraphicsScene;
class QPixmap;

// The page's pictures on the canvas's scene, which the render, its stand-ins and the page view
// share. GUI thread only.

// A rectangle that cuts what is drawn under it to itself; taken off again by clear_page_items.
QGraphicsItem* add_page_clip(QGraphicsScene* scene, const QRectF& rect);
// `image` smoothly scaled to `target` (layout pixels of the scene), under `clip`.
QGraphicsPixmapItem* add_scaled_picture(QGraphicsItem* clip, const QPixmap& image, const QRectF& target);
// Takes every page picture and clip off the scene; the box stays.
void clear_page_items(QGraphicsScene* scene);

// Where `region` (of the page at `made`, a region of it or the whole) lies in the page at `now`,
// both whole-page sizes in device pixels.
QRectF placed(QRect region, QSize made, QSize now);
// Device pixels to layout pixels.
QRectF divided(const QRectF& rect, qreal ratio);
