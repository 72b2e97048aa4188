#pragma once

#include "viewer/pictures/arch/lanczos_kernels.h"
#include "viewer/pictures/shrink/lanczos_weights.h"

#include <cstdint>
#include <memory>
#include <vector>

// The horizontal pass of the Lanczos-3 shrink: each source row, 8-bit samples with `channels` per
// pixel (grey, grey + alpha, RGB or RGBA, straight alpha), becomes a row of `target_width` pixels,
// four floats each: B, G, R, A, premultiplied when there is an alpha channel, so transparent pixels
// lend no colour.
//
// A row far wider than a screen (a page a million pixels wide) would need its taps' weights four
// times over and its whole row as floats, about a hundred bytes a source pixel and thread: there,
// the weights are held once, shared by every thread of the same shrink, and a row is narrowed a few
// outputs at a time, each stretch widened and its weights repeated just before. The pixels are the same.
class LanczosAcross {
public:
    // A table of four lanes larger than this is held with one instead.
    static constexpr std::size_t MAX_TABLE_BYTES = std::size_t(8) << 20;

    // The taps a pass reads: four lanes, or one where the row is narrowed in stretches. Made once for
    // a shrink and given to each of its passes, so that its threads hold them once.
    static std::shared_ptr<const LanczosTapTable> taps_for(int source_width, int target_width,
                                                           std::size_t max_table_bytes = MAX_TABLE_BYTES);
    // Of outputs [begin, end) of `axis` alone, for a pass over the source columns they read.
    static std::shared_ptr<const LanczosTapTable> taps_for(const ResampleAxis& axis, int begin, int end,
                                                           std::size_t max_table_bytes = MAX_TABLE_BYTES);

    // Without `taps` (from taps_for with the same widths and bound), makes its own; with them, the
    // row handed to narrow() begins at their first input and `source_width` reaches their last.
    LanczosAcross(int source_width, int channels, int target_width, const LanczosKernels& kernels = lanczos_kernels(),
                  std::size_t max_table_bytes = MAX_TABLE_BYTES, std::shared_ptr<const LanczosTapTable> taps = {});

    std::size_t row_floats() const { return row_floats_; }
    // Fills `out` with row_floats() floats.
    void narrow(const std::uint8_t* samples, float* out);
    // Of every row narrowed so far; 255 without an alpha channel.
    std::uint8_t lowest_alpha() const { return lowest_alpha_; }

private:
    // Outputs [begin, end) from source pixels [from, to).
    struct Stretch {
        int begin, end, from, to;
    };
    void narrow_stretch(const std::uint8_t* samples, const Stretch& stretch, float* out);

    const LanczosKernels& kernels_;
    int channels_;
    std::size_t row_floats_;
    std::shared_ptr<const LanczosTapTable> taps_;  // four lanes, or one where the row is narrowed in stretches
    std::vector<Stretch> stretches_;               // none for a whole row at once
    std::vector<float> wide_row_;                  // the latest source row, or stretch, as pixels
    std::vector<int> firsts_;                      // a stretch's taps, laid out for the kernel
    std::vector<std::size_t> offsets_;
    std::vector<float> weights_;
    std::uint8_t lowest_alpha_ = 255;
};
