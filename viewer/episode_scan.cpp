/*
 * The folder and page functions ignore their arguments and return empty results without touching
 * the disk; display_name decodes its bytes as UTF-8, with replacement characters for invalid ones.
 */
#include "viewer/episode_scan.h"

// Placeholder until the scanning rules land.

EpisodeListing find_images_in_folder(const std::filesystem::path&) { return {}; }

std::vector<std::string> list_extras_pages(const std::filesystem::path&) { return {}; }

std::optional<QString> load_text_file(const std::filesystem::path&, const std::string&) { return std::nullopt; }

ResolvedPage resolve_page(const std::filesystem::path&, const QString&, const std::string&) { return {}; }

QString display_name(const std::string& native_name) { return QString::fromUtf8(native_name); }
