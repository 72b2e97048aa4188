#include "intro_player/rules/intro_folder.h"

#include "app/rules/file_names.h"

#include <utility>

namespace fs = std::filesystem;

std::vector<std::string> entries_with_suffix(const fs::path& folder, std::string_view lower_suffix)
{
    std::vector<std::string> names = list_entry_names(folder);
    std::erase_if(names, [&](const std::string& name) { return !has_extension(name, lower_suffix); });
    return sorted_by_code_point(std::move(names));
}
