/*
 * Divides a page's picture at its middle column, so that one comic page of a spread can be fitted
 * and cut out.
 */
#include "viewer/rules/page_part.h"

#include "viewer/rules/zoom_scale.h"

// Rounds up: a page 5 wide gives 3, the width part_rect gives its right half.
QSize half_size(QSize page) { return {page.width() - page.width() / 2, page.height()}; }

double part_fitted_scale(QSize page, PagePart part, QSize box)
{
    return fitted_scale(part == PagePart::whole ? page : half_size(page), box);
}

QRect part_rect(QSize scaled_page, PagePart part)
{
    const int width = scaled_page.width(), middle = width / 2;
    // A single column cannot be divided without leaving the left half empty.
    if (part == PagePart::whole || width < 2)
        return {QPoint(0, 0), scaled_page};
    if (part == PagePart::left_half)
        return {0, 0, middle, scaled_page.height()};
    return {middle, 0, width - middle, scaled_page.height()};
}
