#pragma once

#include "viewer/rules/companion_text.h"

#include <QString>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

struct ResolvedPage {
    std::optional<std::string> image_name;
    std::optional<QString> left_text;
    std::optional<QString> right_text;
};

// Gives a companion text by folder and file name, or none; load_text_file or a memo of it.
using TextLoader = std::function<std::optional<QString>(const std::filesystem::path&, const std::string&)>;

// A spread of two comic pages: a numbered episode's entry named for its chapter and first page.
bool is_spread_entry(const QString& episode, const std::string& page_entry);

// Image file name and companion texts of one page entry. Never throws.
ResolvedPage resolve_page(const std::filesystem::path& folder_path, const QString& episode,
                          const std::string& page_entry, const TextLoader& load_text = load_text_file);
