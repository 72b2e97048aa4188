#pragma once

#include "viewer/pictures/arch/lanczos_kernels.h"
#include "viewer/pictures/shrink/lanczos_weights.h"

#include <QImage>
#include <QSize>

#include <cstdint>
#include <vector>

// A blank result of the shrink, ARGB32 premultiplied with an alpha channel, RGB32 without. Throws
// std::bad_alloc when it cannot be allocated.
QImage blank_lanczos_result(QSize target, bool alpha_channel);
// Where each line of a result lies, taken once by the thread that owns the image, so that the threads
// that fill its lines need no call to QImage (whose scanLine() may not run on two threads at once).
struct ResultLines {
    std::uint8_t* bits;
    std::size_t bytes_per_line;
    int width;

    explicit ResultLines(QImage& image)
        : bits(image.bits()), bytes_per_line(std::size_t(image.bytesPerLine())), width(image.width())
    {
    }
    std::uint8_t* line(int y) const { return bits + std::size_t(y) * bytes_per_line; }
};

// One output row of `width` pixels from the narrowed rows its taps name, `rows[k]` being row
// taps.first + k; `sums` holds 4 × `width` floats. Pixels [skip, skip + shown) go into `line`, all
// of them when `shown` is negative.
void make_lanczos_row(const LanczosKernels& kernels, const LanczosTaps& taps, const float* const* rows, float* sums,
                      int width, std::uint8_t* line, int skip = 0, int shown = -1);
// The result once every row is made; `lowest_alpha` is LanczosAcross's.
QImage finished_lanczos_result(QImage result, std::uint8_t lowest_alpha);

// The vertical pass of the Lanczos-3 shrink: the rows LanczosAcross narrowed, taken one at a time,
// top to bottom, and read where they lie, so that they can come from another thread's ring.
// The result is a 32-bit image Qt paints without converting: premultiplied BGRA, or RGB32 when
// every alpha sample was 255 (or there was no alpha channel).
class LanczosDown {
public:
    // Throws std::bad_alloc when the result cannot be allocated.
    LanczosDown(int source_height, QSize target, bool alpha_channel, const LanczosKernels& kernels = lanczos_kernels());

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
