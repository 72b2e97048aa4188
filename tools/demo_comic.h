#pragma once

#include <filesystem>
#include <optional>
#include <string>

inline constexpr const char* VIEWER_LINK_NAME = "tarnwhistle-orvel-viewer";

// Writes the demo episodes, Extras and Intro into `out_dir`, overwriting the files it wrote before.
// Needs a QGuiApplication for its fonts. Gives the failure's description, or nothing on success.
std::optional<std::string> write_demo_base(const std::filesystem::path& out_dir);

// Puts a symbolic link to `viewer` into `out_dir`, replacing an earlier link but nothing else.
std::optional<std::string> link_viewer(const std::filesystem::path& out_dir, const std::filesystem::path& viewer);
