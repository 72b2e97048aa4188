#pragma once

#include <QPoint>
#include <QSize>

// Layout pixels to device pixels at a device pixel ratio. Each side and coordinate is rounded
// to the nearest device pixel, halves up, as the toolkit itself sizes a window's backing store
// and places what is drawn at a whole layout point: a picture of device_size pixels drawn there
// then fills the very device pixels that the toolkit gives a box of that layout size.
// Flooring would leave a seam of one device pixel beside it, ceiling would spill one over.

QSize device_size(QSize layout, qreal ratio);
QPoint device_point(QPoint layout, qreal ratio);
