#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Rules on disk for the base directory. Plain functions over paths, so they are tested without a window.

// The bundle resource directory when the program runs from a stand-alone bundle, else none.
std::optional<std::filesystem::path> bundle_resource_dir();

// Bundle detection over explicit inputs: a bundle is a directory whose real (symlink-resolved)
// executable sits next to the marker file BUNDLE_MARKER; its resources lie in BUNDLE_RESOURCES.
std::optional<std::filesystem::path> bundle_resource_dir_for(const std::filesystem::path& real_executable);
inline constexpr const char* BUNDLE_MARKER = "tarnwhistle-bundle";
inline constexpr const char* BUNDLE_RESOURCES = "resources";

// Base directory from a start path: the bundle resource directory if there is one, else the
// absolute, lexically normalised parent of the start path (symbolic links are not resolved).
// A bare program name (found through PATH) is looked up in search_path the way the shell did.
std::filesystem::path resource_base_path_for(const std::filesystem::path& start_path,
                                             const std::optional<std::filesystem::path>& bundle_dir,
                                             const std::string& search_path,
                                             const std::filesystem::path& working_dir);
std::filesystem::path resource_base_path();

// A folder named by one of the program's own names (FOLDERS, "Intro") directly inside base: the one
// way the program joins a folder name onto its base directory.
std::filesystem::path folder_in(const std::filesystem::path& base, std::string_view name);

// Creates the missing episode folders under base; returns the names it created, in FOLDERS order.
// Never creates anything inside the bundle resource directory, never fails towards its caller.
std::vector<std::string> ensure_folders_exist(const std::filesystem::path& base,
                                              const std::optional<std::filesystem::path>& bundle_dir);
std::vector<std::string> ensure_folders_exist(const std::filesystem::path& base);
