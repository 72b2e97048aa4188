#pragma once

#include "app/rules/file_names.h"

#include "viewer/rules/image_pattern.h"

#include <QString>

#include <filesystem>
#include <string>
#include <vector>

// Names are kept in the program's form of the file system's names (app/platform/native_names.h): on Linux
// the bytes, possibly not UTF-8.

struct EpisodeListing {
    std::vector<std::string> pages;    // page entries in showing order
    std::vector<std::string> ignored;  // even-numbered images, in name order
};

// Lists a numbered episode. A folder that cannot be listed throws std::filesystem::filesystem_error.
EpisodeListing find_images_in_folder(const std::filesystem::path& folder_path);

// Lists the Extras episode as base names. A folder that cannot be listed throws.
std::vector<std::string> list_extras_pages(const std::filesystem::path& folder_path);

// Exactly "Extras": any other spelling is a numbered episode.
bool is_extras_episode(const QString& episode);
