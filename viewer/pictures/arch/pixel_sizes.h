#pragma once

// The pixel sizes the unfilter loops of every set are built for, chosen once a row or a window.

namespace {

// `run.template operator()<N>()` for pixels of N = `pixel_bytes` bytes: 1, 2, 3, 4, 6 or 8, where
// 1 stands for every depth under 8 bits too.
template <class Run>
auto for_pixel_bytes(int pixel_bytes, Run run)
{
    switch (pixel_bytes) {
    case 1: return run.template operator()<1>();
    case 2: return run.template operator()<2>();
    case 3: return run.template operator()<3>();
    case 4: return run.template operator()<4>();
    case 6: return run.template operator()<6>();
    default: return run.template operator()<8>();
    }
}

}  // namespace
