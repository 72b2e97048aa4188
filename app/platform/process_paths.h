#pragma once

// Kept free of Qt: one implementation per platform, chosen by the build.

#include <filesystem>
#include <optional>

// The path by which the program was started: its first command-line element, exactly as the
// process received it (not decoded by the toolkit, so that any name the system allows survives).
std::filesystem::path program_start_path();

// The file of the running executable as the system loaded it (symbolic links resolved where the
// system records them so); none when the system will not say.
std::optional<std::filesystem::path> real_executable_path();
