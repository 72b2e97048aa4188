#pragma once

#include "viewer/rules/page_part.h"

#include <QSize>

// The largest size that fits `box` with the picture's proportions kept; never larger than the picture.
// The limiting side equals the box side exactly; the other is rounded to the nearest pixel
// (halves up) and is at least 1. A box side below 1 counts as 1.
QSize fitted_size(QSize picture, QSize box);

// The picture fitted to `box` by `fit`: as above for the whole page; for its halves, the whole page
// at the scale that fits a half to the box, so that each half cut from it is exact.
QSize fitted_size(QSize picture, QSize box, PageFit fit);
