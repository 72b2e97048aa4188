/*
 * Scans one folder and hands back the names that carry the wanted suffix, sorted, because the file
 * system lists entries in no fixed order.
 */
#include "intro_player/intro_folder.h"

#include "app/file_names.h"
#include "app/native_names.h"

#include <utility>

namespace fs = std::filesystem;

std::vector<std::string> entries_with_suffix(const fs::path& folder, std::string_view lower_suffix)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        std::string name = file_name_of(entry.path());
        if (has_extension(name, lower_suffix))
            names.push_back(std::move(name));
    }
    return sorted_by_code_point(std::move(names));
}
