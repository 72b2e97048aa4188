#pragma once

#include <filesystem>
#include <string>

// Whether `name` in the folder is an existing regular file, symbolic links followed; any failure
// to look at it counts as no.
bool is_regular_file_in(const std::filesystem::path& folder_path, const std::string& name);
