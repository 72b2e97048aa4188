#pragma once

#include "viewer/pictures/shrink/lanczos_down.h"
#include "viewer/pictures/arch/lanczos_kernels.h"
#include "viewer/pictures/shrink/row_handoff.h"

#include <QSize>

#include <cstddef>

// A shrink of rows as they arrive, whose rows are narrowed as they come and shared through a ring:
// each shrinking thread makes every `threads`-th output row with the vertical pass alone. The ring
// holds narrowed rows, so it stays small however wide the picture.
struct SharesShrink {
    const LanczosKernels& kernels;
    RowHandoff& rows;  // the narrowed rows, one reader for each thread
    QSize source, target;
    ResultLines lines;
    int threads;
};

// Slots enough for `threads` output rows at once and some to ride out a strip of decoding.
int shrink_share_slots(QSize source, QSize target, int threads, std::size_t row_bytes);

// Shrinking thread `reader`'s share. Returns early when the rows end first.
void make_shrink_share(const SharesShrink& shrink, int reader);
