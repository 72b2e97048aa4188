#pragma once

#include <QImage>

#include <filesystem>

// Pixel art as an intro would have it, 320 × 180: flat areas, a gradient sky and some grain.
QImage sample_frame(int seed);

// Creates `folder` with frames frame1000.png, frame1001.png, ... in ten looks. Frames of one look
// are hard links to one file, so that ten thousand of them take no more disk than ten.
void write_frames(const std::filesystem::path& folder, int count);

// The name write_frames gives frame `index`.
std::filesystem::path frame_path(const std::filesystem::path& folder, int index);
