#pragma once

#include "viewer/pictures/lanczos_weights.h"

#include <QImage>
#include <QSize>

#include <cstdint>
#include <vector>

// Shrinks a picture with the separable Lanczos-3 kernel spread over the whole reduction, taking its
// rows one at a time, top to bottom, so that only a few dozen narrowed rows are ever held.
// Rows are 8-bit samples, `bands` per pixel: grey, grey + alpha, RGB or RGBA (straight alpha).
// A picture with transparency is shrunk premultiplied, so transparent pixels lend no colour.
// The result is a 32-bit image Qt paints without converting: premultiplied BGRA, or RGB32 when
// every alpha sample was 255 (or there was no alpha band).
class LanczosShrink {
public:
    // Throws std::bad_alloc when the result cannot be allocated.
    LanczosShrink(QSize source, int bands, QSize target);

    void add_row(const std::uint8_t* samples);
    // Once every row has been added.
    QImage take_result();

private:
    void emit_ready_rows();
    void emit_row(const LanczosTaps& down);

    QSize source_;
    int bands_;
    LanczosTapTable across_;
    int ring_rows_;
    std::vector<float> wide_row_;  // the latest input row as premultiplied B, G, R, A floats
    std::vector<float> ring_;      // the latest `ring_rows_` input rows, already narrowed
    std::vector<float> sum_row_;   // one output row before rounding
    std::vector<const float*> held_rows_;  // the ring rows of the output row being made
    int rows_added_ = 0;
    LanczosTaps next_down_;        // the taps of the next output row
    int rows_emitted_ = 0;
    std::uint8_t lowest_alpha_ = 255;
    QImage result_;
};
