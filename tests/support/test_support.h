#pragma once

#include "tests/support/temp_dir.h"

#include <QtGlobal>

#include <filesystem>

// Creates every episode folder under base, so that the program creates nothing and shows no
// "Folders created" box.
void make_episode_folders(const std::filesystem::path& base);

// Turns an existing folder into one that cannot be listed. Permissions do not stop root, so for
// root the folder becomes a link to a kernel folder that refuses listing. Returns false where no
// such folder can be made, so the caller can skip.
bool make_unlistable(const std::filesystem::path& folder);

// The device pixel ratio that the test run asks for through QT_SCALE_FACTOR; 1 when unset.
qreal requested_scale_factor();
