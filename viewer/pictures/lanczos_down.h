#pragma once

#include "viewer/pictures/lanczos_kernels.h"
#include "viewer/pictures/lanczos_weights.h"

#include <QImage>
#include <QSize>

#include <cstdint>
#include <vector>

// The vertical pass of the Lanczos-3 shrink: the rows LanczosAcross narrowed, taken one at a time,
// top to bottom, and read where they lie, so that they can come from another thread's ring.
// The result is a 32-bit image Qt paints without converting: premultiplied BGRA, or RGB32 when
// every alpha sample was 255 (or there was no alpha band).
class LanczosDown {
public:
    // Throws std::bad_alloc when the result cannot be allocated.
    LanczosDown(int source_height, QSize target, bool alpha_band, const LanczosKernels& kernels = lanczos_kernels());

    // The most rows ever held at once.
    int rows_held_at_most() const { return int(latest_rows_.size()); }
    // `row` must stay unchanged where it is until first_held_row() has passed it.
    void add_row(const float* row);
    // Rows above this one are no longer needed.
    int first_held_row() const;
    // Once every row has been added; `lowest_alpha` is LanczosAcross's.
    QImage take_result(std::uint8_t lowest_alpha);

private:
    void emit_ready_rows();
    void emit_row();

    const LanczosKernels& kernels_;
    int source_height_;
    std::vector<const float*> latest_rows_;  // row r at r % size
    std::vector<const float*> held_rows_;    // the rows of the output row being made, in order
    std::vector<float> sum_row_;             // one output row before rounding
    int rows_added_ = 0;
    LanczosTaps next_down_;                  // the taps of the next output row
    int rows_emitted_ = 0;
    QImage result_;
};
