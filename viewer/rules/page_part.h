#pragma once

#include <QRect>
#include <QSize>

// In the one-page view each spread shows one of its two comic pages, a half of its picture; any
// other page is shown whole.
enum class PagePart { whole, left_half, right_half };

// What the fitted picture of a page is fitted to the box by: the whole page, or each of its halves
// (the whole page then at the scale that fits a half to the box, about twice the box's width).
enum class PageFit { whole, halves };

inline PageFit fit_of(PagePart part) { return part == PagePart::whole ? PageFit::whole : PageFit::halves; }

// The size a half is fitted by: the wider of the two, so that both halves of a spread share one scale.
QSize half_size(QSize page);

// The scale (device pixels per file pixel) at which the part fits `box`.
double part_fitted_scale(QSize page, PagePart part, QSize box);

// Where the part lies in the whole page at some scale, `scaled_page` its size there: the halves
// meet at the middle column, and neither is ever empty.
QRect part_rect(QSize scaled_page, PagePart part);
