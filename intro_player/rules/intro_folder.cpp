/*
 * Splits a folder's names into PNG frames and WAV soundtracks in one pass, then orders both lists:
 * playback takes frames by index and the first soundtrack, while directory order is unspecified.
 */
#include "intro_player/rules/intro_folder.h"

#include "app/rules/constants.h"
#include "app/rules/file_names.h"

#include <utility>

namespace fs = std::filesystem;

IntroEntries list_intro_folder(const fs::path& folder)
{
    IntroEntries entries;
    for_each_entry_name(folder, [&entries](std::string name) {
        if (has_extension(name, PNG_EXTENSION))
            entries.frames.push_back(std::move(name));
        else if (has_extension(name, WAV_EXTENSION))
            entries.soundtracks.push_back(std::move(name));
    });
    entries.frames = sorted_by_code_point(std::move(entries.frames));
    entries.soundtracks = sorted_by_code_point(std::move(entries.soundtracks));
    return entries;
}
