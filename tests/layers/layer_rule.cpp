/*
 * Walks the sources of the subsystem folders and reports the includes that break the layering.
 * Each file is given a place from its path, then each of its includes goes either to the Qt module
 * check or to the checks on the program's own headers. Those run from layer to subsystem to
 * picture part and stop at the first fault, so one include gives at most one. Allowed edges are
 * ticked off along the way, which is why the unused ones can be listed only after the last file.
 */
#include "tests/layers/layer_rule.h"

#include "tests/layers/include_lines.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace fs = std::filesystem;

namespace {

// The lowest layer that links a Qt module: Core comes with the rules, Gui with the pictures.
Layer layer_of_module(const std::string& module)
{
    // No module is open to platform/: even QtCore belongs to rules, one layer higher.
    if (module == "QtCore")
        return Layer::rules;
    if (module == "QtGui")
        return Layer::pictures;
    // Any module not named above counts as widgets, so QtTest is refused in rules/ and pictures/
    // too.
    return Layer::widgets;
}

// The parts of the pictures library, each a library of its own: the kernels of every instruction
// set at the bottom, the decoder and the resampler side by side on them, and the top that joins
// the two. A part includes its own files and those of the part just below it; of a part with a
// face, only the face. Every other file stands above the top. Deeper folders come first.
struct PicturePart {
    // Matched as a path prefix, so subfolders such as arch/x86/ belong to the part.
    const char* folder;
    int floor;
    const char* face;  // null: every header of the part is open to the floor above
};

// part_of takes the first match, so "viewer/pictures/" must stay last; placed earlier it would
// claim the files of the three deeper parts.
constexpr PicturePart PICTURE_PARTS[] = {
    {"viewer/pictures/arch/", 0, nullptr},
    {"viewer/pictures/png/", 1, "viewer/pictures/png/png.h"},
    {"viewer/pictures/shrink/", 1, "viewer/pictures/shrink/shrink.h"},
    {"viewer/pictures/", 2, nullptr},
};
// One more than the highest floor in the table, so that outside files may reach floor 2 and
// nothing deeper.
constexpr int ABOVE_THE_PARTS = 3;

// Returns a pointer into the table, so two paths lie in the same part exactly when their pointers
// are equal; null means outside the pictures library.
const PicturePart* part_of(const std::string& path)
{
    for (const PicturePart& part : PICTURE_PARTS) {
        if (path.starts_with(part.folder))
            return &part;
    }
    return nullptr;
}

bool is_source(const fs::path& path)
{
    return path.extension() == ".h" || path.extension() == ".cpp";
}

// Collects faults over many check_file calls and is then emptied by report_with_unused.
class Checker {
public:
    Checker(fs::path root, fs::path qt_include_dir, const std::vector<AllowedEdge>& allowed)
        : root_(std::move(root)), qt_(std::move(qt_include_dir)), allowed_(allowed), used_(allowed.size(), false)
    {
    }

    // Expects a file path that starts with root_, since the relative path is worked out from the
    // text of both. A file without a place is reported once and its includes are not read.
    void check_file(const fs::path& file)
    {
        const fs::path relative = file.lexically_relative(root_);
        const std::optional<Place> place = place_of(relative);
        if (!place) {
            report(FaultKind::outside_layers, relative.generic_string(), "lies outside the layer folders");
            return;
        }
        for (const IncludeLine& include : include_lines(file)) {
            const std::string where = relative.generic_string() + ":" + std::to_string(include.number);
            // An empty path has no first folder for own_header to look at.
            if (include.name.empty())
                continue;
            if (const std::optional<fs::path> own = own_header(root_, file, include))
                check_own(relative, *place, *own, where);
            else
                check_library(*place, include.name, where);
        }
    }

    // Callable only on an rvalue because it moves the report out; the checker is finished
    // afterwards.
    LayerReport report_with_unused() &&
    {
        for (std::size_t i = 0; i < allowed_.size(); ++i) {
            if (!used_[i])
                report_.unused.push_back(allowed_[i]);
        }
        return std::move(report_);
    }

private:
    // Names found in no Qt module, such as <vector> or <windows.h>, pass in every layer.
    void check_library(const Place& place, const std::string& name, const std::string& where)
    {
        const std::optional<std::string> module = qt_module_of(name, qt_);
        if (module && layer_of_module(*module) > place.layer)
            report(FaultKind::qt_module, where,
                   "<" + name + "> is a " + *module + " header, which " + layer_name(place.layer) + "/ may not include");
    }

    // The order of the branches decides which fault is named. An allowed edge is marked as used
    // only by an include that has passed the layer check, and even an allowed include must still
    // respect the picture parts.
    void check_own(const fs::path& from, const Place& place, const fs::path& to, const std::string& where)
    {
        const std::optional<Place> target = place_of(to);
        const std::string name = to.generic_string();
        if (!target)
            report(FaultKind::outside_layers, where, "includes " + name + ", outside the layer folders");
        else if (target->layer > place.layer)
            report(FaultKind::higher_layer, where,
                   "includes " + name + " of " + layer_name(target->layer) + "/, above its own " +
                       layer_name(place.layer) + "/");
        else if (target->subsystem != place.subsystem && !allow(from.generic_string(), name))
            report(FaultKind::across_subsystems, where,
                   "includes " + name + " of " + target->subsystem + "/, which the allowed edges do not list");
        else
            check_parts(from.generic_string(), name, where);
    }

    void check_parts(const std::string& from, const std::string& to, const std::string& where)
    {
        const PicturePart* target = part_of(to);
        const PicturePart* source = part_of(from);
        if (target == nullptr || target == source)
            return;
        const int floor = source ? source->floor : ABOVE_THE_PARTS;
        // From viewer/pictures/page.cpp, floor 2, the header png/png.h on floor 1 passes, while
        // arch/ on floor 0 is too deep. Between png/ and shrink/ both floors are 1, so neither may
        // include the other.
        if (target->floor != floor - 1)
            report(FaultKind::across_parts, where,
                   "includes " + to + " of " + target->folder + ", which is not the part just below its own");
        else if (target->face != nullptr && to != target->face)
            report(FaultKind::across_parts, where,
                   "includes " + to + " instead of " + target->face + ", the face of " + target->folder);
    }

    // Goes through the whole list without stopping at a match, so that overlapping edges are all
    // marked as used.
    bool allow(const std::string& from, const std::string& to)
    {
        bool any = false;
        for (std::size_t i = 0; i < allowed_.size(); ++i) {
            if (from.starts_with(allowed_[i].from) && to.starts_with(allowed_[i].to)) {
                used_[i] = true;
                any = true;
            }
        }
        return any;
    }

    void report(FaultKind kind, std::string where, std::string what)
    {
        report_.faults.push_back({kind, std::move(where), std::move(what)});
    }

    fs::path root_;
    fs::path qt_;
    // A reference, so the caller's list must outlive the checker.
    const std::vector<AllowedEdge>& allowed_;
    // Runs parallel to allowed_, index by index.
    std::vector<bool> used_;
    LayerReport report_;
};

}  // namespace

LayerReport check_layers(const fs::path& source_root, const fs::path& qt_include_dir,
                         const std::vector<AllowedEdge>& allowed)
{
    // Symbolic links are resolved here once, so that the paths found below share this prefix; a
    // root that does not exist throws.
    const fs::path root = fs::canonical(source_root);
    Checker checker(root, qt_include_dir, allowed);
    std::vector<fs::path> files;
    for (const char* subsystem : SUBSYSTEMS) {
        // With the error code, a subsystem folder that is missing gives an empty loop instead of
        // an exception, so a tree holding only one of them can be checked.
        std::error_code ec;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / subsystem, ec)) {
            if (entry.is_regular_file() && is_source(entry.path()))
                files.push_back(entry.path());
        }
    }
    // Directory order is unspecified; sorting keeps the faults in the same order from run to run.
    std::ranges::sort(files);
    for (const fs::path& file : files)
        checker.check_file(file);
    return std::move(checker).report_with_unused();
}
