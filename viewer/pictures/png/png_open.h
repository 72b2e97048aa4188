#pragma once

#include "app/platform/regular_file.h"
#include "viewer/pictures/png/picture_failure.h"
#include "viewer/pictures/png/png_decoder.h"

#include <filesystem>
#include <optional>

struct OpenedPng {
    std::optional<PngDecoder> decoder;
    PictureFailure failure;  // when there is no decoder
};

// Reads the chunk structure, the header, palette and transparency; pixels stream later. Only the
// chunks that make the pixels are read. Refuses a damaged structure and a picture that would cost
// more to decode than a page may (decode_budget.h).
OpenedPng open_png(RegularFile file);
// The same for the file at `path`, opened as open_png_file does.
OpenedPng open_png(const std::filesystem::path& path);
