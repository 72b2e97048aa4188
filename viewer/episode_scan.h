#pragma once

#include "app/file_names.h"

#include "viewer/companion_text.h"
#include "viewer/image_pattern.h"

#include <QString>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Names are kept in the program's form of the file system's names (app/native_names.h): on Linux
// the bytes, possibly not UTF-8.

struct EpisodeListing {
    std::vector<std::string> pages;    // page entries in showing order
    std::vector<std::string> ignored;  // even-numbered images, in name order
};

// The names of all entries of the folder, hidden ones and sub-folders included, in the order that
// the file system gives. A folder that cannot be listed throws std::filesystem::filesystem_error.
std::vector<std::string> list_entry_names(const std::filesystem::path& folder_path);

// Lists a numbered episode. A folder that cannot be listed throws std::filesystem::filesystem_error.
EpisodeListing find_images_in_folder(const std::filesystem::path& folder_path);

// Lists the Extras episode as base names. A folder that cannot be listed throws.
std::vector<std::string> list_extras_pages(const std::filesystem::path& folder_path);

// Exactly "Extras": any other spelling is a numbered episode.
bool is_extras_episode(const QString& episode);

struct ResolvedPage {
    std::optional<std::string> image_name;
    std::optional<QString> left_text;
    std::optional<QString> right_text;
};

// Gives a companion text by folder and file name, or none; load_text_file or a memo of it.
using TextLoader = std::function<std::optional<QString>(const std::filesystem::path&, const std::string&)>;

// Image file name and companion texts of one page entry. Never throws.
ResolvedPage resolve_page(const std::filesystem::path& folder_path, const QString& episode,
                          const std::string& page_entry, const TextLoader& load_text = load_text_file);
