#pragma once

#include <array>
#include <vector>

// A plain separable Lanczos-3 resize in doubles, written independently of the program's own: each
// output sample weighs the inputs within 3 × factor of its centre (3 when enlarging), edges repeat
// the border.
struct FloatPicture {
    int width = 0;
    int height = 0;
    std::vector<std::array<double, 4>> pixels;  // row by row

    std::array<double, 4>& at(int x, int y) { return pixels[std::size_t(y) * width + x]; }
    const std::array<double, 4>& at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

FloatPicture lanczos3_resized(const FloatPicture& picture, int width, int height);
