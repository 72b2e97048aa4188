#include "viewer/pictures/shrink/resample_region.h"

#include "viewer/pictures/shrink/lanczos_across.h"

#include <algorithm>

namespace {

// As many pixels as the widest set of kernels sums at once, and a multiple of every narrower one.
constexpr int LANE_PIXELS = 8;

}  // namespace

ResampleRegion::ResampleRegion(ResampleAxis across, ResampleAxis down, QRect region)
    : down(down),
      region(region),
      span_begin(region.left() / LANE_PIXELS * LANE_PIXELS),
      span_end(std::min(across.out_length,
                        span_begin + (region.right() + 1 - span_begin + LANE_PIXELS - 1) / LANE_PIXELS * LANE_PIXELS)),
      across_taps(LanczosAcross::taps_for(across, span_begin, span_end))
{
}

ResampleRegion ResampleRegion::whole(QSize source, QSize target)
{
    return {{source.width(), target.width()}, {source.height(), target.height()}, QRect(QPoint(), target)};
}
