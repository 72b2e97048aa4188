#pragma once

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>

#include <optional>

// Where a zoomed page lies in the page box. All in device pixels: `page` is the whole page at the
// view's scale, `origin` the page point at the box's top-left corner. Along an axis on which the
// page is no larger than the box it is centred, and the origin there is 0.
struct ZoomView {
    QSize page;
    QSize box;
    QPoint origin;

    // The same view with its origin kept within the page.
    ZoomView clamped() const;
    // The page's top-left corner in the box.
    QPoint page_position() const;
    // The part of the page in sight.
    QRect visible() const;
    // What to make for the view: what is in sight and an eighth of the box around it, within the page,
    // so that a short pan needs nothing new.
    QRect wanted_region() const;
};

// The view at another scale (the page's size at it) that keeps the page point under `at` (a point
// of the box) where it is.
ZoomView zoomed_about(const ZoomView& view, QSize page, QPointF at);

// The next screenful in reading order: down, then the top of the next column to the right; none at
// the end of the page. `previous_screenful` goes back the same way, to the bottom of the column to
// the left.
std::optional<QPoint> next_screenful(const ZoomView& view);
std::optional<QPoint> previous_screenful(const ZoomView& view);
// The origin that shows the page's bottom-right corner, where going back from the next page lands.
QPoint end_of_page(const ZoomView& view);
