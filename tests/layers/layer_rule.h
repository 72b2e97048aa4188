#pragma once

#include <filesystem>
#include <string>
#include <vector>

// An include that may cross from one subsystem folder into another. Each part matches a path
// below the source root by its start, so "app/widgets/comic_viewer_app." covers .h and .cpp.
struct AllowedEdge {
    std::string from;
    std::string to;
    std::string reason;
};

enum class FaultKind {
    qt_module,          // a Qt module above what the layer links
    higher_layer,       // a header of a layer above the including file's
    across_subsystems,  // into another subsystem folder, not on the allowed list
    outside_layers,     // a source outside the layer folders, or an include of one
    across_parts,       // between the parts of the pictures library against their order, or past a face
};

struct LayerFault {
    FaultKind kind;
    std::string where;  // "viewer/rules/episode_scan.h:3"
    std::string what;
};

struct LayerReport {
    std::vector<LayerFault> faults;
    std::vector<AllowedEdge> unused;  // allowed edges that no include takes
};

// Reads the includes of every source below root's app/, viewer/ and intro_player/ and reports
// those that break the layer rule, or the order of the pictures library's parts. Qt headers are told apart by the module folders of
// `qt_include_dir` (QtCore for rules/, QtGui for pictures/, any module for widgets/).
LayerReport check_layers(const std::filesystem::path& root, const std::filesystem::path& qt_include_dir,
                         const std::vector<AllowedEdge>& allowed);
