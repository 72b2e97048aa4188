#pragma once

#include "app/platform/regular_file.h"
#include "viewer/pictures/picture_failure.h"

#include <cstdint>
#include <filesystem>
#include <optional>

struct PngFile {
    std::optional<RegularFile> file;
    PictureFailure failure;  // unreadable when there is no file
};

// Opens a page's file without ever blocking; refuses what cannot be opened or is not a regular
// file (a FIFO, a device, a folder).
PngFile open_png_file(const std::filesystem::path& file);

// A 16-bit sample brought to 8 bits, rounded to the nearest level.
inline std::uint8_t to_8bit(std::uint16_t sample) { return std::uint8_t((std::uint32_t(sample) + 128) / 257); }
