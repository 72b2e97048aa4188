#pragma once

// The resampler's face: the Lanczos-3 shrink of rows as they are decoded, and of a region of a
// picture whose rows are all at hand, on several threads with the same pixels for any number.

#include "app/rules/constants.h"
#include "viewer/pictures/arch/lanczos_kernels.h"
#include "viewer/pictures/shrink/lanczos_band.h"
#include "viewer/pictures/shrink/resample_region.h"

#include <QImage>
#include <QSize>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>

// Takes the next source row of 8-bit samples.
using RowTaker = std::function<void(const std::uint8_t* samples)>;
// Hands every source row, top to bottom, to the taker it is given.
using RowFeed = std::function<void(const RowTaker& take)>;

// How many threads a shrink uses here: one for each core this process may use, at most 8.
int shrink_threads_here();

// Decoded rows held between the threads of a shrink as it is fed, at most, unless a single run
// of output rows needs more.
constexpr std::size_t SHRINK_RING_BYTES = 32 * MIB;

// The Lanczos-3 shrink (see LanczosAcross and LanczosDown) of rows as a feed hands them over, so that
// a feed that decodes overlaps with the shrink: the calling thread runs the feed and copies each row
// into a ring of `ring_bytes`; up to `threads` threads of their own (as many as the ring holds rows
// for) take runs of output rows in turn (see ShrinkRuns). Where it holds too few for two, the calling
// thread narrows each row as it comes and `threads` threads share the vertical pass (see
// SharesShrink), as for one thread. The pixels are the same for any number of threads. Rethrows what
// the feed throws, unless a shrinking thread failed first: then its failure. Throws std::bad_alloc
// when the result cannot be allocated.
QImage shrunk_as_fed(QSize source, int channels, QSize target, const RowFeed& feed, int threads,
                     const LanczosKernels& kernels = lanczos_kernels(), std::size_t ring_bytes = SHRINK_RING_BYTES);

// A region of a resampled picture (see ResampleRegion) whose source rows are all at hand, such as a
// decoded picture kept in memory: the region's output rows are cut into `threads` bands, each made
// by a LanczosBand of one thread (the first by the calling thread, the others by threads of their
// own); the source rows at a border between bands are narrowed twice. `row_at` is asked for any row
// from any of them. The pixels are the same for any number of threads. Each thread looks at `stop`
// before every output row: none when a stop was requested by the end. Rethrows the first band's
// failure; throws std::bad_alloc when the result cannot be allocated.
std::optional<QImage> resampled_in_bands(const ResampleRegion& plan, int channels, const SourceRow& row_at, int threads,
                                         const std::stop_token& stop = {},
                                         const LanczosKernels& kernels = lanczos_kernels());

// The whole Lanczos-3 shrink (see LanczosAcross and LanczosDown) made so.
std::optional<QImage> shrunk_in_bands(QSize source, int channels, QSize target, const SourceRow& row_at, int threads,
                                      const std::stop_token& stop = {},
                                      const LanczosKernels& kernels = lanczos_kernels());
