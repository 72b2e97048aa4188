#pragma once

#include <QSize>
#include <vips/vips8>

// Resamples a prepared picture down to exactly `target` with the Lanczos-3 kernel spread over the
// whole reduction (no box pre-shrink). Lazy: nothing is computed until the result is read.
vips::VImage lanczos_shrink(const vips::VImage& picture, QSize target);
