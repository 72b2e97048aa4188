/*
 * Does the geometry of panning and zooming a page in its box. The small helpers treat one axis
 * each, so a page may be centred across and scrolled down at the same time. Zooming and stepping
 * by screenfuls go through clamped(), which keeps the origin between 0 and the last place that
 * still fills the box.
 */
#include "viewer/rules/zoom_view.h"

#include <algorithm>
#include <cmath>

namespace {

int clamped_axis(int origin, int page, int box) { return page <= box ? 0 : std::clamp(origin, 0, page - box); }

// In a box of 1000, a page of 600 lies at 200, and a page of 1500 with origin 300 lies at -300.
int position_axis(int origin, int page, int box) { return page <= box ? (box - page) / 2 : -origin; }

int last_axis(int page, int box) { return std::max(0, page - box); }

}  // namespace

ZoomView ZoomView::clamped() const
{
    return {page, box,
            {clamped_axis(origin.x(), page.width(), box.width()), clamped_axis(origin.y(), page.height(), box.height())}};
}

QPoint ZoomView::page_position() const
{
    return {position_axis(origin.x(), page.width(), box.width()), position_axis(origin.y(), page.height(), box.height())};
}

QRect ZoomView::visible() const { return QRect(origin, box).intersected(QRect(QPoint(0, 0), page)); }

QRect ZoomView::wanted_region() const
{
    const int dx = box.width() / 8, dy = box.height() / 8;
    // A box 800 wide adds 100 on each side, less where the page ends.
    return visible().adjusted(-dx, -dy, dx, dy).intersected(QRect(QPoint(0, 0), page));
}

ZoomView zoomed_about(const ZoomView& view, QSize page, QPointF at)
{
    const QPointF from = view.page_position();
    // The old page size is the divisor, so it must not be zero in either direction.
    const double sx = double(page.width()) / view.page.width(), sy = double(page.height()) / view.page.height();
    // The point in the new page's pixels. With the page at -200 and `at` 300, it is 500 in the old
    // page and 1000 at double size, so the new origin is 700.
    const QPointF kept((at.x() - from.x()) * sx, (at.y() - from.y()) * sy);
    const QPoint origin(int(std::lround(kept.x() - at.x())), int(std::lround(kept.y() - at.y())));
    // Clamping comes before keeping the point: near an edge, or once the page fits the box, the
    // point may move.
    return ZoomView{page, view.box, origin}.clamped();
}

std::optional<QPoint> next_screenful(const ZoomView& view)
{
    const ZoomView v = view.clamped();
    const int last_y = last_axis(v.page.height(), v.box.height());
    // The last step is shortened to end at the page's edge: a page 2500 high in a box of 1000
    // stops at 0, 1000 and 1500.
    if (v.origin.y() < last_y)
        return QPoint(v.origin.x(), std::min(last_y, v.origin.y() + v.box.height()));
    const int last_x = last_axis(v.page.width(), v.box.width());
    if (v.origin.x() < last_x)
        return QPoint(std::min(last_x, v.origin.x() + v.box.width()), 0);
    return std::nullopt;
}

std::optional<QPoint> previous_screenful(const ZoomView& view)
{
    const ZoomView v = view.clamped();
    // Steps back are measured from the present origin, so the stops can differ from those going
    // down: 1500, 500, 0.
    if (v.origin.y() > 0)
        return QPoint(v.origin.x(), std::max(0, v.origin.y() - v.box.height()));
    if (v.origin.x() > 0)
        return QPoint(std::max(0, v.origin.x() - v.box.width()), last_axis(v.page.height(), v.box.height()));
    return std::nullopt;
}

QPoint end_of_page(const ZoomView& view)
{
    return {last_axis(view.page.width(), view.box.width()), last_axis(view.page.height(), view.box.height())};
}
