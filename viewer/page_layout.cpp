#include "viewer/page_layout.h"

#include "app/constants.h"

#include <algorithm>

QSize image_box(QSize content, bool left_text_shown, bool right_text_shown)
{
    const int allowances = (left_text_shown ? TEXT_PANEL_WIDTH : 0) + (right_text_shown ? TEXT_PANEL_WIDTH : 0);
    return {std::max(MIN_BOX_SIDE, content.width() - allowances - 2 * PANEL_PADDING),
            std::max(MIN_BOX_SIDE, content.height() - 2 * PANEL_PADDING)};
}

QPoint image_offset(QSize box, QSize image)
{
    // Integer division truncates towards zero, which differs from flooring only below zero,
    // where the clamp takes over.
    return {std::max(0, (box.width() - image.width()) / 2), std::max(0, (box.height() - image.height()) / 2)};
}
