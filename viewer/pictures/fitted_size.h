#pragma once

#include <QSize>

// The largest size that fits `box` with the picture's proportions kept; never larger than the picture.
// The limiting side equals the box side exactly; the other is rounded to the nearest pixel
// (halves up) and is at least 1. A box side below 1 counts as 1.
QSize fitted_size(QSize picture, QSize box);
