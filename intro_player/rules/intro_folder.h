#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The entries of an intro folder that the intro uses, of any kind, each list in code-point order.
struct IntroEntries {
    std::vector<std::string> frames;       // names whose lower-cased form ends in ".png"
    std::vector<std::string> soundtracks;  // and in ".wav"
};

// One pass over the folder that keeps only the names the intro uses, so that many other files
// cost neither a second listing nor memory for their names. A folder that cannot be listed throws
// std::filesystem::filesystem_error.
IntroEntries list_intro_folder(const std::filesystem::path& folder);
