#pragma once

#include "viewer/pictures/lanczos_kernels.h"

#include <QImage>
#include <QSize>

#include <cstdint>
#include <functional>

// Takes the next source row of 8-bit samples.
using RowTaker = std::function<void(const std::uint8_t* samples)>;
// Hands every source row, top to bottom, to the taker it is given.
using RowFeed = std::function<void(const RowTaker& take)>;

// How many threads a shrink uses here: one for each core, but no more than 8, beyond which the
// memory bus rather than the cores sets the pace.
int shrink_threads_here();

// The Lanczos-3 shrink (see LanczosAcross and LanczosDown) of rows as a feed hands them over, so that
// a feed that decodes overlaps with the shrink: the calling thread runs the feed and the horizontal
// pass on each row as it comes; `threads` threads of their own share the vertical pass, each making
// every `threads`-th output row from the rows narrowed so far. The pixels are the same for any number
// of threads. Rethrows what the feed throws, unless the vertical pass failed first: then its own
// failure. Throws std::bad_alloc when the result cannot be allocated.
QImage shrunk_as_fed(QSize source, int bands, QSize target, const RowFeed& feed, int threads,
                     const LanczosKernels& kernels = lanczos_kernels());
