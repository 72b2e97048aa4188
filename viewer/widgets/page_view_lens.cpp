#include "viewer/widgets/page_view.h"

#include "viewer/pictures/image_cache.h"
#include "viewer/pictures/zoomed_size.h"
#include "viewer/rules/zoom_scale.h"
#include "viewer/widgets/page_items.h"
#include "viewer/widgets/page_lens.h"

#include <algorithm>
#include <cmath>

void PageView::show_lens(QPointF at)
{
    if (!has_page())
        return;
    if (!lens_scale_)
        lens_scale_ = std::min(MAX_ZOOM, scale_now() * LENS_MAGNIFICATION);
    lens_at_ = at;
    draw_lens();
}

void PageView::lens_steps(int steps)
{
    if (!lens_scale_ || !page_)
        return;
    const double floor = std::min(MAX_ZOOM, scale_now() * ZOOM_STEP);
    lens_scale_ = std::clamp(*lens_scale_ * std::pow(ZOOM_STEP, steps), floor, MAX_ZOOM);
    draw_lens();
}

void PageView::hide_lens()
{
    lens_->hide();
    lens_scale_.reset();
    lens_region_.reset();
    set_wanted(lens_wanted_, std::nullopt);
}

// The lens's square, a third of the box high, centred on the pointer: the part under it at the lens's
// scale, from the fitted picture scaled and the exact picture of the lens's region once it comes.
void PageView::draw_lens()
{
    const qreal r = ratio();
    const int side = std::max(1, page_->box.height() / 3);
    const QRect lens_part = part_at(*lens_scale_);
    const QRectF shown = page_rect();
    // The point under the pointer, in the part at the lens's scale, in whole device pixels so that
    // the exact picture lands on whole pixels.
    const QPointF device_at = lens_at_ * r;
    const QPoint under(int(std::lround((device_at.x() - shown.x()) * lens_part.width() / shown.width())),
                       int(std::lround((device_at.y() - shown.y()) * lens_part.height() / shown.height())));
    const int device_side = int(std::lround(side * r));
    const QRect in_sight(under - QPoint(device_side / 2, device_side / 2), QSize(device_side, device_side));
    const QPointF corner = QPointF(in_sight.topLeft());
    const auto layer = [&](const QPixmap& image, const QRectF& device_rect) {
        return PageLens::Layer{image, divided(device_rect.translated(-corner), r)};
    };
    std::vector<PageLens::Layer> layers{layer(page_->shown, QRectF(QPointF(0, 0), QSizeF(lens_part.size())))};
    const QRect part_area(QPoint(0, 0), lens_part.size());
    const QRect visible = in_sight.intersected(part_area).translated(lens_part.topLeft());
    const bool held = lens_region_ && lens_region_->key.scale == *lens_scale_ && lens_region_->key.region.contains(visible);
    if (!held && !visible.isEmpty()) {
        const QRect wanted = in_sight.adjusted(-device_side / 2, -device_side / 2, device_side / 2, device_side / 2)
                                 .intersected(part_area)
                                 .translated(lens_part.topLeft());
        if (std::optional<QPixmap> cached = cache_.find(region_key(*lens_scale_, wanted))) {
            lens_region_ = CachedPicture{region_key(*lens_scale_, wanted), *cached, {}};
            set_wanted(lens_wanted_, std::nullopt);
        } else {
            set_wanted(lens_wanted_, region_job(*lens_scale_, wanted));
        }
    } else if (held) {
        set_wanted(lens_wanted_, std::nullopt);
    }
    if (lens_region_)
        layers.push_back(layer(lens_region_->image, in_part(lens_region_->key, *lens_scale_)));
    const QPoint centre = lens_at_.toPoint();
    lens_->show_layers(QRect(centre - QPoint(side / 2, side / 2), QSize(side, side)), std::move(layers));
}
