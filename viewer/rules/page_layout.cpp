/*
 * Works out the room a page picture has beside the text panels, and where in it the picture
 * starts.
 */
#include "viewer/rules/page_layout.h"

#include "app/rules/constants.h"
#include "viewer/rules/viewer_constants.h"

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
    // A box side of 101 and an image side of 50 give 25.5, floored to 25; a larger image gives a
    // negative start, raised to 0.
    return std::max(0, static_cast<int>(std::floor((box_side - image_side) / 2)));
}

}  // namespace

QPoint image_offset(QSize box, QSizeF image)
{
    return {centred_start(box.width(), image.width()), centred_start(box.height(), image.height())};
}
