/*
 * Reads #include lines as plain text, without a preprocessor, and tells where each one leads. A
 * path is sorted into subsystem and layer by its leading folders alone, while an include is first
 * resolved to a path relative to the root, or else left as a library name that can be looked up
 * among the Qt module folders. headers_reached joins the steps into a walk from one header through
 * the program's own headers it pulls in. A resolved target need not exist on disk.
 */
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

// The "Qt" prefix is not enough: the folder must exist under the Qt include directory, and a
// failed lookup counts as no.
bool is_module_folder(const std::string& folder, const fs::path& qt_include_dir)
{
    std::error_code ec;
    return folder.starts_with("Qt") && fs::is_directory(qt_include_dir / folder, ec);
}

// An include path as the compiler would take it: beside the including file first, then from
// the root that every layer has on its include path.
fs::path target_of(const fs::path& root, const fs::path& file, const IncludeLine& include)
{
    const fs::path beside = file.parent_path() / include.name;
    std::error_code ec;
    const bool relative = include.name.starts_with(".");
    // A name starting with a dot is taken as relative even if its target is missing:
    // "../widgets/a.h" in viewer/rules/ gives viewer/widgets/a.h. Other quoted names need a file
    // beside the including one, or they are read from the root.
    if (!include.angled && (relative || fs::exists(beside, ec)))
        return beside.lexically_normal().lexically_relative(root);
    return fs::path(include.name).lexically_normal();
}

bool names_own_tree(const IncludeLine& include)
{
    if (!include.angled)
        return true;
    // Angled includes are the program's own when their first folder is a subsystem, so
    // <viewer/rules/last.h> is own and <mutex> is not.
    return is_subsystem(fs::path(include.name).begin()->string());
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
    // Tested before the depth check below, which would turn this two-part path away.
    if (relative == fs::path("app") / "main.cpp")
        return Place{subsystem, Layer::entry_point};
    // A file directly in a subsystem folder, such as viewer/loose.cpp, has no layer.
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
    // The entry point is the one layer without a folder in the table.
    return "main.cpp";
}

std::vector<IncludeLine> include_lines(const fs::path& file)
{
    // Anchored at the line start, so a directive behind // is not matched, while blanks around the
    // # are accepted. Group 1 is the opening delimiter, group 2 the name.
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
    // A bare name is tried in each module folder until one holds it; if the directory cannot be
    // opened, the loop is empty and the answer is none.
    for (const fs::directory_entry& module : fs::directory_iterator(qt_include_dir, ec)) {
        const std::string folder = module.path().filename().string();
        if (is_module_folder(folder, qt_include_dir) && fs::is_regular_file(module.path() / name, ec))
            return folder;
    }
    return std::nullopt;
}

std::optional<fs::path> own_header(const fs::path& root, const fs::path& file, const IncludeLine& include)
{
    if (!names_own_tree(include))
        return std::nullopt;
    return target_of(root, file, include);
}

ReachedHeaders headers_reached(const fs::path& source_root, const fs::path& header)
{
    const fs::path root = fs::canonical(source_root);
    ReachedHeaders reached;
    std::vector<fs::path> unread{header.lexically_normal()};
    reached.own.insert(unread.back().generic_string());
    while (!unread.empty()) {
        const fs::path file = root / unread.back();
        unread.pop_back();
        for (const IncludeLine& include : include_lines(file)) {
            // A header is queued only when its insertion into the set is new, so each is read once
            // and include cycles end. A header that cannot be opened yields no lines and stays in
            // the set.
            const std::optional<fs::path> own = own_header(root, file, include);
            if (!own)
                reached.library.insert(include.name);
            else if (reached.own.insert(own->generic_string()).second)
                unread.push_back(*own);
        }
    }
    return reached;
}
