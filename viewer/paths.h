#pragma once

#include "viewer/episode_scan.h"

#include <QString>

#include <filesystem>

// The folder of an episode, named by its folder name, directly inside the base directory.
inline std::filesystem::path episode_folder(const std::filesystem::path& base, const QString& folder_name)
{
    return base / std::filesystem::path(folder_name.toStdU16String());
}
