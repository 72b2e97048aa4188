#pragma once

#include "viewer/pictures/shrink/lanczos_across.h"
#include "viewer/pictures/shrink/lanczos_down.h"

#include <QImage>
#include <QSize>

#include <cstdint>
#include <vector>

// Shrinks a picture with the separable Lanczos-3 kernel spread over the whole reduction, taking its
// rows one at a time, top to bottom, so that only a few dozen narrowed rows are ever held. Both
// passes run on the calling thread (see LanczosAcross and LanczosDown for the rows and the result).
class LanczosShrink {
public:
    // Throws std::bad_alloc when the result cannot be allocated.
    LanczosShrink(QSize source, int channels, QSize target, const LanczosKernels& kernels = lanczos_kernels());

    void add_row(const std::uint8_t* samples);
    // Once every row has been added.
    QImage take_result();

private:
    LanczosAcross across_;
    LanczosDown down_;
    std::vector<float> ring_;  // the latest rows the vertical pass holds, narrowed
    int rows_added_ = 0;
};
