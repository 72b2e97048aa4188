#pragma once

#include "viewer/pictures/shrink/lanczos_weights.h"

#include <QRect>
#include <QSize>

#include <memory>

// A rectangle of a resampled picture, made by the two passes of the Lanczos shrink from only the
// source columns and rows its taps read. The columns narrowed are a span a little wider than the
// region, from a multiple of 8 to one or to the row's end: a pixel is then summed by the same
// vector lanes as in the whole row, which a lane of another width (fused or not) would not match bit
// for bit.
struct ResampleRegion {
    ResampleRegion(ResampleAxis across, ResampleAxis down, QRect region);
    // The whole picture shrunk from `source` to `target`.
    static ResampleRegion whole(QSize source, QSize target);

    ResampleAxis down;
    QRect region;  // within the whole resampled picture
    int span_begin, span_end;  // the output columns narrowed, the region's among them
    std::shared_ptr<const LanczosTapTable> across_taps;  // of the span, from its first source column on

    int span_width() const { return span_end - span_begin; }
};
