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

// The Lanczos-3 shrink (see LanczosAcross and LanczosDown) on two threads, so that a feed that
// decodes overlaps with the shrink: the calling thread runs the feed and the horizontal pass on each
// row as it comes, a second thread the vertical pass on the rows narrowed so far. Rethrows what
// the feed throws, unless the vertical pass failed first: then its own failure. Throws
// std::bad_alloc when the result cannot be allocated.
QImage shrunk_on_two_threads(QSize source, int bands, QSize target, const RowFeed& feed,
                             const LanczosKernels& kernels = lanczos_kernels());
