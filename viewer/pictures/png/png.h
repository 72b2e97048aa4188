#pragma once

// The decoder's face: what the rest of the pictures code calls to open a page's file and stream its
// rows (PngDecoder).

#include "app/platform/regular_file.h"
#include "viewer/pictures/png/picture_failure.h"
#include "viewer/pictures/png/png_decoder.h"

#include <filesystem>
#include <optional>

struct PngFile {
    std::optional<RegularFile> file;
    PictureFailure failure;  // unreadable when there is no file
};

// Opens a page's file without ever blocking; refuses what cannot be opened or is not a regular
// file (a FIFO, a device, a folder).
PngFile open_png_file(const std::filesystem::path& file);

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
