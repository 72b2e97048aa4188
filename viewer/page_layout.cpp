/*
 * Computes where a page picture goes, converting between layout pixels and device pixels by the
 * ratio.
 */
#include "viewer/page_layout.h"

#include "app/constants.h"
#include "app/device_pixels.h"
#include "viewer/fitted_size.h"

#include <algorithm>
#include <cmath>

QSize image_box(QSize content, bool left_text_shown, bool right_text_shown)
{
    const int allowances = (left_text_shown ? TEXT_PANEL_WIDTH : 0) + (right_text_shown ? TEXT_PANEL_WIDTH : 0);
    return {std::max(MIN_BOX_SIDE, content.width() - allowances - 2 * PANEL_PADDING),
            std::max(MIN_BOX_SIDE, content.height() - 2 * PANEL_PADDING)};
}

namespace {

int centred_start(int box_side, qreal image_side)
{
    // A box side of 800 and an image side of 533.5 leave 266.5, so the image starts at 133; an
    // oversized image would give a negative start, which becomes 0.
    return std::max(0, static_cast<int>(std::floor((box_side - image_side) / 2)));
}

}  // namespace

QPoint image_offset(QSize box, QSizeF image)
{
    return {centred_start(box.width(), image.width()), centred_start(box.height(), image.height())};
}

QSize device_fitted_size(QSize picture, QSize box, qreal ratio)
{
    return fitted_size(picture, device_size(box, ratio));
}

PagePlacement place_in_box(QSize device_picture, QSize box, qreal ratio)
{
    const QSizeF layout_size = QSizeF(device_picture) / ratio;
    const QPoint layout_offset = image_offset(box, layout_size);
    // Derived from the floored layout corner, so both offsets describe the same corner.
    return {layout_size, layout_offset, device_point(layout_offset, ratio)};
}
