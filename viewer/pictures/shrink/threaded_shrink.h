#pragma once

#include "viewer/pictures/arch/lanczos_kernels.h"
#include "app/rules/constants.h"

#include <QImage>
#include <QSize>

#include <cstddef>
#include <cstdint>
#include <functional>

// Takes the next source row of 8-bit samples.
using RowTaker = std::function<void(const std::uint8_t* samples)>;
// Hands every source row, top to bottom, to the taker it is given.
using RowFeed = std::function<void(const RowTaker& take)>;

// How many threads a shrink uses here: one for each core, at most 8.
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
QImage shrunk_as_fed(QSize source, int bands, QSize target, const RowFeed& feed, int threads,
                     const LanczosKernels& kernels = lanczos_kernels(), std::size_t ring_bytes = SHRINK_RING_BYTES);
