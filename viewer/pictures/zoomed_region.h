#pragma once

#include "viewer/pictures/decoded_page_memo.h"
#include "viewer/pictures/shrink/shrink.h"

#include <QImage>
#include <QRect>

#include <optional>
#include <stop_token>

// From this scale on, each file pixel is shown as a sharp square rather than interpolated.
inline constexpr double SHARP_SQUARES_FROM = 4.0;

// A zoomed view's picture: `region`, in device pixels of the whole page at `scale` (zoomed_size),
// made from the page in memory by reading only the rows and columns its taps need. Up to the
// page's own size on an axis it is the Lanczos-3 shrink of the whole page, cut to the region, to the
// bit; above it, Lanczos-3 interpolation with the kernel's own width; from SHARP_SQUARES_FROM on,
// each file pixel the input under each output's centre. The region's rows are shared out over
// `threads` threads as shrunk_in_bands does, with the same pixels for any number. The format is the
// shrink's: premultiplied BGRA, or RGB32 where every source pixel read is opaque.
//
// `region` is cut to the zoomed page first; a null image when nothing of it is left. std::nullopt
// when stopped. Throws std::bad_alloc when the result cannot be allocated.
std::optional<QImage> zoomed_region(const DecodedPicture& page, double scale, QRect region, int threads,
                                    const std::stop_token& stop = {},
                                    const LanczosKernels& kernels = lanczos_kernels());
