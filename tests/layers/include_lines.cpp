#include "tests/layers/include_lines.h"

#include <fstream>
#include <regex>
#include <utility>

namespace fs = std::filesystem;

namespace {

constexpr std::array<std::pair<const char*, Layer>, 4> LAYER_FOLDERS{{
    {"platform", Layer::platform},
    {"rules", Layer::rules},
    {"pictures", Layer::pictures},
    {"widgets", Layer::widgets},
}};

bool is_module_folder(const std::string& folder, const fs::path& qt_include_dir)
{
    std::error_code ec;
    return folder.starts_with("Qt") && fs::is_directory(qt_include_dir / folder, ec);
}

}  // namespace

bool is_subsystem(const std::string& folder)
{
    for (const char* subsystem : SUBSYSTEMS) {
        if (folder == subsystem)
            return true;
    }
    return false;
}

std::optional<Place> place_of(const fs::path& relative)
{
    auto part = relative.begin();
    if (part == relative.end() || !is_subsystem(part->string()))
        return std::nullopt;
    const std::string subsystem = part->string();
    if (relative == fs::path("app") / "main.cpp")
        return Place{subsystem, Layer::entry_point};
    if (++part == relative.end() || std::next(part) == relative.end())
        return std::nullopt;
    for (const auto& [folder, layer] : LAYER_FOLDERS) {
        if (*part == folder)
            return Place{subsystem, layer};
    }
    return std::nullopt;
}

const char* layer_name(Layer layer)
{
    for (const auto& [folder, each] : LAYER_FOLDERS) {
        if (each == layer)
            return folder;
    }
    return "main.cpp";
}

std::vector<IncludeLine> include_lines(const fs::path& file)
{
    static const std::regex directive(R"(^\s*#\s*include\s*([<"])([^>"]*)[>"])");
    std::vector<IncludeLine> found;
    std::ifstream in(file);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::smatch match;
        if (std::regex_search(line, match, directive))
            found.push_back({number, match[1] == "<", match[2]});
    }
    return found;
}

// <QtWidgets/QLabel> and <QtWidgets> name their module; <QLabel> is found in the module's folder.
std::optional<std::string> qt_module_of(const std::string& name, const fs::path& qt_include_dir)
{
    if (name.empty())
        return std::nullopt;
    const std::string first = fs::path(name).begin()->string();
    if (is_module_folder(first, qt_include_dir))
        return first;
    std::error_code ec;
    for (const fs::directory_entry& module : fs::directory_iterator(qt_include_dir, ec)) {
        const std::string folder = module.path().filename().string();
        if (is_module_folder(folder, qt_include_dir) && fs::is_regular_file(module.path() / name, ec))
            return folder;
    }
    return std::nullopt;
}
