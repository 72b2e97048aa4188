#pragma once

#include "viewer/pictures/lanczos_kernels.h"

#include <QImage>
#include <QSize>

#include <cstdint>
#include <functional>

// Source row `y` of 8-bit samples, any row at any time, from any thread.
using RowAt = std::function<const std::uint8_t*(int y)>;

// The Lanczos-3 shrink (see LanczosAcross and LanczosDown) of a picture whose rows are all at hand,
// such as a decoded picture kept in memory: the output rows are cut into `threads` bands, each made
// with both passes by one thread (the first by the calling thread, the others by threads of their
// own), which narrows the source rows its band needs (those at a border between bands twice). The pixels are the same for any number of threads.
// Rethrows the first band's failure; throws std::bad_alloc when the result cannot be allocated.
QImage shrunk_in_bands(QSize source, int bands, QSize target, const RowAt& row_at, int threads,
                       const LanczosKernels& kernels = lanczos_kernels());
