#pragma once

// Plain C++ only, so that the layer rule is checked without building anything of the program.

#include <array>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

inline constexpr std::array<const char*, 3> SUBSYSTEMS{"app", "viewer", "intro_player"};

bool is_subsystem(const std::string& folder);

// The library layers, lowest first; the entry point sits above them all.
enum class Layer { platform, rules, pictures, widgets, entry_point };

// Where a file sits: its subsystem folder (app, viewer, intro_player) and its layer.
struct Place {
    std::string subsystem;
    Layer layer;
};

// The place of a path below the source root, or none for one outside the layer folders.
std::optional<Place> place_of(const std::filesystem::path& relative);

const char* layer_name(Layer layer);

struct IncludeLine {
    int number;        // counted from 1
    bool angled;       // <...> rather than "..."
    std::string name;  // as written between the delimiters
};

// Every #include of a source file, in order.
std::vector<IncludeLine> include_lines(const std::filesystem::path& file);

// The header below `root` that an include of `file` (which lies below `root`) names, as the compiler
// would take it, or none for a library's header.
std::optional<std::filesystem::path> own_header(const std::filesystem::path& root, const std::filesystem::path& file,
                                                const IncludeLine& include);

// What a header brings into every file that includes it, through the program's own headers.
struct ReachedHeaders {
    std::set<std::string> own;      // below the root: "viewer/pictures/image_cache.h"
    std::set<std::string> library;  // as named: "mutex", "QPixmap"
};

// `header` is a path below `root`.
ReachedHeaders headers_reached(const std::filesystem::path& root, const std::filesystem::path& header);

// The Qt module folder (QtCore, QtGui, QtWidgets...) that an angled include names or that holds
// the bare header under `qt_include_dir`; none for a header that is not Qt's.
std::optional<std::string> qt_module_of(const std::string& name, const std::filesystem::path& qt_include_dir);
