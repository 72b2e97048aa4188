#pragma once

#include <vips/vips8>

#include <cstdint>
#include <filesystem>

// Opening a PNG and bringing its pixels into the one form the shrink works on ("prepared"):
// 8-bit samples, 1 or 3 colour bands, plus an alpha band only when the picture really has
// transparency, and then premultiplied so that transparent pixels lend no colour to their neighbours.

// Reads the header only; pixels stream later, top to bottom. Throws vips::VError, or
// std::runtime_error for a picture too large to be a page.
vips::VImage open_png(const std::filesystem::path& file);

// Bytes the prepared picture needs when held in memory.
std::uint64_t prepared_bytes(const vips::VImage& loaded);

// Lazily, for streaming: an alpha band is taken as real transparency without looking at it.
vips::VImage prepare_streamed(const vips::VImage& loaded);

// Decodes now into memory, and drops an alpha band that is 255 everywhere.
vips::VImage prepare_in_memory(const vips::VImage& loaded);

bool has_alpha(const vips::VImage& picture);
