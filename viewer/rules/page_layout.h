#pragma once

#include <QPoint>
#include <QSize>
#include <QSizeF>

// The area a page image may fill: the content area less fixed allowances for the shown text
// panels (their real widths are not measured) and the padding on both sides.
QSize image_box(QSize content, bool left_text_shown, bool right_text_shown);

// Top-left corner that centres the image in the box, floored: an odd difference leans to the
// top-left, and an image larger than the box starts at the box's corner. The image may take a
// fractional number of layout pixels, as a picture of whole device pixels does at most ratios.
QPoint image_offset(QSize box, QSizeF image);
