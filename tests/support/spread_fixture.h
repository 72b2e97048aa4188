#pragma once

#include "tests/support/png_fixtures.h"

#include <cstdint>
#include <filesystem>

// A 4000 × 2800 picture like a coloured comic spread: flat panels, ink lines and a gradient;
// `transparent` cuts a see-through gutter down the middle.
PngPicture comic_spread(bool transparent);

// A giant page of that kind, width × height RGBA with a gutter 4000 pixels wide, written straight to
// `file` a row at a time, as it has billions of samples.
void write_huge_spread(const std::filesystem::path& file, std::uint32_t width, std::uint32_t height);
