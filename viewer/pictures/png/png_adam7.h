#pragma once

#include <array>
#include <cstdint>

// One of the seven passes of Adam7 interlacing: the pixels at x0 + i * dx, y0 + j * dy.
struct Adam7Pass {
    std::uint32_t x0, y0, dx, dy;

    // Pixels across and down this pass holds of a picture of width × height; 0 for none.
    std::uint32_t width(std::uint32_t picture_width) const { return span(picture_width, x0, dx); }
    std::uint32_t height(std::uint32_t picture_height) const { return span(picture_height, y0, dy); }

private:
    static std::uint32_t span(std::uint32_t size, std::uint32_t start, std::uint32_t step)
    {
        return size > start ? (size - start + step - 1) / step : 0;
    }
};

inline constexpr std::array<Adam7Pass, 7> ADAM7_PASSES = {{
    {0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2},
}};
