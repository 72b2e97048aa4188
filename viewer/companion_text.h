#pragma once

#include <filesystem>

// Whether the path names an existing regular file, symbolic links followed; any failure to look
// at it counts as no.
bool is_regular_file_at(const std::filesystem::path& path);
