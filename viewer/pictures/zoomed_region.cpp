/*
 * Turns a scale and a region of the zoomed page into a resampling plan for both axes, then runs it
 * in bands over the page's rows in memory.
 */
#include "viewer/pictures/zoomed_region.h"

#include "viewer/pictures/shrink/shrink.h"
#include "viewer/pictures/zoomed_size.h"

std::optional<QImage> zoomed_region(const DecodedPicture& page, double scale, QRect region, int threads,
                                    const std::stop_token& stop, const LanczosKernels& kernels)
{
    const QSize zoomed = zoomed_size(page.size, scale);
    // Cut first, so that the plan covers no pixel outside the zoomed page.
    region &= QRect(QPoint(), zoomed);
    if (region.isEmpty())
        return QImage();
    const bool squares = scale >= SHARP_SQUARES_FROM;
    const ResampleRegion plan({page.size.width(), zoomed.width(), squares}, {page.size.height(), zoomed.height(), squares},
                              region);
    return resampled_in_bands(plan, page.channels, [&](int y) { return page.row(y); }, threads, stop, kernels);
}
