#pragma once

#include <QPoint>
#include <QSize>
#include <QSizeF>

// Below this size of the content area, in either direction, drawing waits for the layout.
inline constexpr int MIN_CONTENT_SIDE = 50;
inline constexpr int RENDER_RETRY_MS = 50;
inline constexpr int MIN_BOX_SIDE = 50;
inline constexpr const char* BOX_COLOUR = "#111";
inline constexpr const char* CANVAS_COLOUR = "#222";

// The area a page image may fill: the content area less fixed allowances for the shown text
// panels (their real widths are not measured) and the padding on both sides.
QSize image_box(QSize content, bool left_text_shown, bool right_text_shown);

// Top-left corner that centres the image in the box, floored: an odd difference leans to the
// top-left, and an image larger than the box starts at the box's corner. The image may take a
// fractional number of layout pixels, as a picture of whole device pixels does at most ratios.
QPoint image_offset(QSize box, QSizeF image);

// The size that a page picture is shrunk to for a box of layout pixels shown at `ratio`: the
// picture fitted to the box's device size (see app/device_pixels.h for its rounding).
QSize device_fitted_size(QSize picture, QSize box, qreal ratio);

// Where a picture of `device_picture` pixels, drawn at `ratio`, sits in a box of layout pixels.
// device_offset is the same corner in device pixels from the box's corner; it is exact when
// the box starts on a whole device pixel, otherwise convert the corner's point on the canvas.
struct PagePlacement {
    QSizeF layout_size;
    QPoint layout_offset;
    QPoint device_offset;
};

PagePlacement place_in_box(QSize device_picture, QSize box, qreal ratio);
