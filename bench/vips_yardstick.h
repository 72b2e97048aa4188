#pragma once

#include <filesystem>

// libvips is no part of the program: the page benchmarks measure against its decoding of a PNG.
// Starts it without its cache of operations, which would answer a repeated decode at once.
bool start_vips(const char* program);
// A whole decode into memory, read in order, as a viewer would.
void decode_with_vips(const std::filesystem::path& file);
