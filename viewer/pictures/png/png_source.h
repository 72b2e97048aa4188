#pragma once

#include "app/platform/regular_file.h"
#include "viewer/pictures/png/picture_failure.h"

#include <filesystem>
#include <optional>

struct PngFile {
    std::optional<RegularFile> file;
    PictureFailure failure;  // unreadable when there is no file
};

// Opens a page's file without ever blocking; refuses what cannot be opened or is not a regular
// file (a FIFO, a device, a folder).
PngFile open_png_file(const std::filesystem::path& file);
