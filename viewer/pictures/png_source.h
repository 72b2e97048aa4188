#pragma once

#include "app/platform/regular_file.h"

#include <cstdint>
#include <filesystem>

// Opens a page's file without ever blocking. Throws std::runtime_error with the reason when it
// cannot be opened or is not a regular file (a FIFO, a device, a folder).
RegularFile open_png_file(const std::filesystem::path& file);

// A 16-bit sample brought to 8 bits, rounded to the nearest level.
inline std::uint8_t to_8bit(std::uint16_t sample) { return std::uint8_t((std::uint32_t(sample) + 128) / 257); }
