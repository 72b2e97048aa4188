/*
 * Works out the folder that holds the program's data and creates the episode folders missing from
 * it. A bundle's resource folder wins when the marker file sits beside the real executable;
 * otherwise the parent of the start path is used, after a bare name has been looked up in PATH.
 * The functions with explicit inputs hold the logic, and the short ones feed them the process's
 * own environment, executable and working directory. Folder creation takes the same bundle answer,
 * so that it can leave a bundle untouched.
 */
#include "app/rules/base_dir.h"

#include "app/platform/native_names.h"
#include "app/platform/process_paths.h"
#include "app/rules/constants.h"

#include <cstdlib>
#include <system_error>

namespace fs = std::filesystem;

namespace {

fs::path normalised_absolute(const fs::path& p, const fs::path& working_dir)
{
    fs::path abs = p.is_absolute() ? p : working_dir / p;
    fs::path norm = abs.lexically_normal();
    // "/a/b/" normalises to "/a/b/" with an empty last component; the directory is "/a/b".
    if (norm.has_parent_path() && norm.filename().empty() && norm != norm.root_path())
        norm = norm.parent_path();
    return norm;
}

// The shell found a bare program name through PATH; find the same file so that its folder,
// not the working directory, becomes the base directory.
std::optional<fs::path> find_on_search_path(const fs::path& name, const std::string& search_path)
{
    std::size_t start = 0;
    // For "/usr/bin:/bin" (13 characters) the entries start at 0 and 9; the last one ends at 13,
    // which puts start at 14 and ends the loop.
    while (start <= search_path.size()) {
        std::size_t end = search_path.find(':', start);
        if (end == std::string::npos)
            end = search_path.size();
        fs::path dir = search_path.substr(start, end - start);
        if (!dir.empty() && dir.is_absolute()) {
            std::error_code ec;
            fs::path candidate = dir / name;
            if (fs::is_regular_file(candidate, ec))
                return candidate;
        }
        start = end + 1;
    }
    return std::nullopt;
}

// True when child is parent itself or lies inside it, compared component by component.
bool lies_within(const fs::path& child, const fs::path& parent)
{
    // Whole components are compared, so "/a/bc" does not lie within "/a/b", although a plain
    // prefix test of the strings would say so.
    auto c = child.begin();
    for (auto p = parent.begin(); p != parent.end(); ++p, ++c) {
        if (p->empty())
            continue;
        if (c == child.end() || *c != *p)
            return false;
    }
    return true;
}

}  // namespace

fs::path folder_in(const fs::path& base, std::string_view name)
{
    return path_in(base, name);
}

std::optional<fs::path> bundle_resource_dir_for(const fs::path& real_executable)
{
    std::error_code ec;
    const fs::path dir = real_executable.parent_path();
    if (!fs::is_regular_file(dir / BUNDLE_MARKER, ec))
        return std::nullopt;
    return (dir / BUNDLE_RESOURCES).lexically_normal();
}

std::optional<fs::path> bundle_resource_dir()
{
    // Worked out on the first call and kept, so every later caller gets the same answer for the
    // life of the process.
    static const std::optional<fs::path> dir = [] {
        const std::optional<fs::path> exe = real_executable_path();
        return exe ? bundle_resource_dir_for(*exe) : std::nullopt;
    }();
    return dir;
}

fs::path resource_base_path_for(const fs::path& start_path, const std::optional<fs::path>& bundle_dir,
                                const std::string& search_path, const fs::path& working_dir)
{
    if (bundle_dir)
        return normalised_absolute(*bundle_dir, working_dir);
    fs::path started = start_path;
    // Only a name without a folder part is searched for. "./prog" has the parent "." and resolves
    // against the working directory, as does a bare name that the search does not find.
    if (!started.has_parent_path()) {
        if (auto found = find_on_search_path(started, search_path))
            started = *found;
    }
    return normalised_absolute(started, working_dir).parent_path();
}

fs::path resource_base_path()
{
    const char* path_env = std::getenv("PATH");
    std::error_code ec;
    return resource_base_path_for(program_start_path(), bundle_resource_dir(), path_env ? path_env : "",
                                  fs::current_path(ec));
}

std::vector<std::string> ensure_folders_exist(const fs::path& base, const std::optional<fs::path>& bundle_dir)
{
    std::error_code ec;
    const fs::path cwd = fs::current_path(ec);
    // This test comes before anything is created. Both paths are made absolute against the same
    // working directory, so a relative base is still recognised inside an absolute bundle folder.
    if (bundle_dir && lies_within(normalised_absolute(base, cwd), normalised_absolute(*bundle_dir, cwd)))
        return {};
    if (!fs::is_directory(base, ec)) {
        fs::create_directories(base, ec);
        if (ec)
            return {};
    }
    std::vector<std::string> created;
    for (std::string_view name : FOLDERS) {
        const fs::path folder = folder_in(base, name);
        if (fs::is_directory(folder, ec))
            continue;
        fs::create_directory(folder, ec);
        // A name counts as created only when a folder is really there afterwards; a failure leaves
        // it out and the loop goes on with the next one.
        if (!ec && fs::is_directory(folder, ec))
            created.emplace_back(name);
    }
    return created;
}

std::vector<std::string> ensure_folders_exist(const fs::path& base)
{
    return ensure_folders_exist(base, bundle_resource_dir());
}
