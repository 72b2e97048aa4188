#pragma once

#include "viewer/pictures/shrink/lanczos_band.h"
#include "viewer/pictures/arch/lanczos_kernels.h"
#include "viewer/pictures/shrink/resample_region.h"

#include <QImage>
#include <QSize>

#include <optional>
#include <stop_token>

// A region of a resampled picture (see ResampleRegion) whose source rows are all at hand, such as a
// decoded picture kept in memory: the region's output rows are cut into `threads` bands, each made
// by a LanczosBand of one thread (the first by the calling thread, the others by threads of their
// own); the source rows at a border between bands are narrowed twice. `row_at` is asked for any row
// from any of them. The pixels are the same for any number of threads. Each thread looks at `stop`
// before every output row: none when a stop was requested by the end. Rethrows the first band's
// failure; throws std::bad_alloc when the result cannot be allocated.
std::optional<QImage> resampled_in_bands(const ResampleRegion& plan, int bands, const SourceRow& row_at, int threads,
                                         const std::stop_token& stop = {},
                                         const LanczosKernels& kernels = lanczos_kernels());

// The whole Lanczos-3 shrink (see LanczosAcross and LanczosDown) made so.
std::optional<QImage> shrunk_in_bands(QSize source, int bands, QSize target, const SourceRow& row_at, int threads,
                                      const std::stop_token& stop = {},
                                      const LanczosKernels& kernels = lanczos_kernels());
