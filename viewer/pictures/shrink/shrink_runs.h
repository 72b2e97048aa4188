#pragma once

#include "viewer/pictures/shrink/lanczos_band.h"
#include "viewer/pictures/shrink/lanczos_down.h"
#include "viewer/pictures/shrink/row_handoff.h"

#include <QSize>

#include <cstddef>

// A shrink of rows as they arrive, whose decoded rows are shared through a ring: each shrinking thread
// takes runs of output rows in turn and makes them with both passes (see LanczosBand), reading the
// source rows where they lie. A run of four times the rows one output row reads narrows about a
// quarter of its rows twice, at its borders.
struct ShrinkRuns {
    int rows = 1;     // output rows in a run
    int threads = 1;  // as many as the ring has room for
    int slots = 1;    // of the ring
};

// For decoded rows of `row_bytes` and a ring of about `ring_bytes` at most.
ShrinkRuns plan_shrink_runs(QSize source, QSize target, std::size_t row_bytes, int threads, std::size_t ring_bytes);

struct RunsShrink {
    RowHandoff& rows;  // the decoded rows, one reader for each thread
    ShrinkRuns runs;
    QSize source, target;
    ResultLines lines;
};

// Shrinking thread `reader`'s share: every `threads`-th run, each row read as it arrives. Returns
// early when the rows end first.
void make_shrink_runs(const RunsShrink& shrink, int reader, LanczosBand& band);
