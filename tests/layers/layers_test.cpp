/*
 * Runs the layer check on the real source tree and then on small planted trees that show the check
 * itself works. The real tree must give no fault and leave no allowed edge unused, so the list of
 * edges can neither fall short nor keep stale entries. The planted cases each hold a single
 * include with a known verdict, judged by the same list of edges. Together they guard against a
 * checker that passes the real tree because it sees nothing.
 */
#include "tests/layers/layer_rule.h"
#include "tests/layers/planted_tree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Every include that may cross between subsystem folders, and why. app/ is the shell that the
// other two build on; it reaches into them only where the main window holds or starts them.
const std::vector<AllowedEdge> ALLOWED_EDGES = {
    {"viewer/", "app/",
     "the viewer builds on the shell: its seams, file rules and constants, and the main window whose "
     "viewer members viewer/widgets/ defines"},
    {"intro_player/", "app/",
     "the intro reads its folder through the shell's seams and file rules and follows the main window "
     "with its event hook"},
    {"app/widgets/comic_viewer_app.", "viewer/pictures/", "the main window owns the picture pipeline and the image cache"},
    {"app/widgets/comic_viewer_app.", "viewer/rules/", "the main window owns the episode state and the text memo"},
    {"app/widgets/comic_viewer_app.cpp", "viewer/widgets/page_progress.h",
     "going back to the menu stops the busy bar, which may still wait for a page that never came"},
    {"app/widgets/comic_viewer_app.", "intro_player/widgets/intro_player.h",
     "the main window starts the intro and shows the menu when it ends"},
    {"app/main.cpp", "intro_player/platform/sound_facility.h",
     "main() settles once, before any window exists, whether sound can play"},
};

// Turns a report into one line per finding for the failure messages; a report without findings
// gives an empty string. An edge is printed as its two path prefixes, without its reason.
std::string listed(const LayerReport& report)
{
    std::string text;
    for (const LayerFault& fault : report.faults)
        text += fault.where + ": " + fault.what + "\n";
    for (const AllowedEdge& edge : report.unused)
        text += "no include takes the allowed edge " + edge.from + " -> " + edge.to + "\n";
    return text;
}

// Fails in both directions: an include that breaks a rule shows up as a fault, and an edge whose
// last include was removed shows up as unused until it is taken off the list.
TEST(LayerRule, HoldsInTheSourceTree)
{
    // Both paths come from the build, so they are checked before use. The entry point shows that
    // the root is the source tree and not some other folder.
    ASSERT_TRUE(fs::is_regular_file(fs::path(TNWL_SOURCE_ROOT) / "app" / "main.cpp"));
    // With a wrong Qt folder no name would be found in a module, every Qt include would pass as a
    // plain library header, and the Qt rule would hold without being tested.
    ASSERT_TRUE(fs::is_regular_file(fs::path(TNWL_QT_INCLUDE_DIR) / "QtCore" / "QString"));
    const LayerReport report = check_layers(TNWL_SOURCE_ROOT, TNWL_QT_INCLUDE_DIR, ALLOWED_EDGES);
    // One condition for both lists, so that a failure prints all the findings together.
    EXPECT_TRUE(report.faults.empty() && report.unused.empty()) << listed(report);
}

// One source file with one include line, and the verdict expected for it.
struct PlantedCase {
    // Path below the planted root; its folders alone decide the subsystem, layer and picture part.
    const char* file;
    // Written to the file as it stands, so odd spacing and commented-out directives reach the
    // reader unchanged. The header it names is not planted, since only its path is judged.
    const char* line;
    // Empty when the include must pass.
    std::optional<FaultKind> fault;
};

// Bare Qt headers are looked up in the real Qt include folder, so these also show that
// <QImage> is taken for Gui and <QLabel> for Widgets.
const PlantedCase PLANTED[] = {
    {"app/platform/seam.cpp", "#include <QString>", FaultKind::qt_module},
    {"app/platform/seam.cpp", "#include <QtCore/qglobal.h>", FaultKind::qt_module},
    {"intro_player/platform/sound.cpp", "#include <windows.h>", std::nullopt},
    {"viewer/rules/rule.h", "#include <QImage>", FaultKind::qt_module},
    {"viewer/rules/rule.h", "#include <QtWidgets>", FaultKind::qt_module},
    {"viewer/rules/rule.h", "  #  include <QPixmap>", FaultKind::qt_module},
    {"viewer/rules/rule.h", "#include <QtTest>", FaultKind::qt_module},
    {"app/rules/rule.cpp", "#include <QTextBoundaryFinder>", std::nullopt},
    {"app/rules/rule.cpp", "// #include <QWidget>", std::nullopt},
    {"viewer/pictures/picture.cpp", "#include <QLabel>", FaultKind::qt_module},
    {"viewer/pictures/picture.cpp", "#include <QtWidgets/QWidget>", FaultKind::qt_module},
    {"intro_player/pictures/frame.cpp", "#include <QImageReader>", std::nullopt},
    {"intro_player/widgets/player.cpp", "#include <QtWidgets/QWidget>", std::nullopt},
    {"viewer/rules/rule.cpp", "#include \"viewer/pictures/page_image.h\"", FaultKind::higher_layer},
    {"viewer/rules/rule.cpp", "#include \"../widgets/page_progress.h\"", FaultKind::higher_layer},
    {"viewer/rules/rule.cpp", "#include <viewer/widgets/page_progress.h>", FaultKind::higher_layer},
    {"viewer/pictures/picture.h", "#include \"app/widgets/comic_viewer_app.h\"", FaultKind::higher_layer},
    {"app/platform/seam.h", "#include \"app/rules/constants.h\"", FaultKind::higher_layer},
    {"app/widgets/menu.cpp", "#include \"app/main.cpp\"", FaultKind::higher_layer},
    {"app/widgets/menu.cpp", "#include \"viewer/widgets/page_progress.h\"", FaultKind::across_subsystems},
    {"viewer/widgets/screen.cpp", "#include \"intro_player/widgets/intro_player.h\"", FaultKind::across_subsystems},
    {"intro_player/rules/folder.cpp", "#include \"viewer/rules/name_keys.h\"", FaultKind::across_subsystems},
    {"app/main.cpp", "#include \"intro_player/widgets/intro_player.h\"", FaultKind::across_subsystems},
    {"app/widgets/comic_viewer_app.cpp", "#include \"viewer/widgets/page_progress.h\"", std::nullopt},
    {"app/main.cpp", "#include \"intro_player/platform/sound_facility.h\"", std::nullopt},
    {"viewer/rules/rule.cpp", "#include \"app/rules/file_names.h\"", std::nullopt},
    {"viewer/loose.cpp", "#include <vector>", FaultKind::outside_layers},
    {"viewer/rules/rule.cpp", "#include \"tests/support/temp_dir.h\"", FaultKind::outside_layers},
    {"viewer/pictures/page.cpp", "#include \"viewer/pictures/png/png.h\"", std::nullopt},
    {"viewer/pictures/page.cpp", "#include \"viewer/pictures/shrink/shrink.h\"", std::nullopt},
    {"viewer/pictures/page.cpp", "#include \"viewer/pictures/cache.h\"", std::nullopt},
    {"viewer/pictures/png/rows.cpp", "#include \"viewer/pictures/arch/simd_sets.h\"", std::nullopt},
    {"viewer/pictures/shrink/across.h", "#include \"viewer/pictures/arch/lanczos_kernels.h\"", std::nullopt},
    {"viewer/pictures/shrink/across.cpp", "#include \"viewer/pictures/shrink/weights.h\"", std::nullopt},
    {"viewer/pictures/arch/x86/loops.h", "#include \"viewer/pictures/arch/kernel_sets.h\"", std::nullopt},
    {"viewer/widgets/page_render.cpp", "#include \"viewer/pictures/page_image.h\"", std::nullopt},
    {"viewer/pictures/page.cpp", "#include \"viewer/pictures/png/png_chunks.h\"", FaultKind::across_parts},
    {"viewer/pictures/page.h", "#include \"viewer/pictures/shrink/lanczos_band.h\"", FaultKind::across_parts},
    {"viewer/pictures/page.h", "#include \"viewer/pictures/arch/lanczos_kernels.h\"", FaultKind::across_parts},
    {"viewer/pictures/png/rows.cpp", "#include \"viewer/pictures/shrink/shrink.h\"", FaultKind::across_parts},
    {"viewer/pictures/shrink/band.cpp", "#include \"viewer/pictures/png/png.h\"", FaultKind::across_parts},
    {"viewer/pictures/png/open.cpp", "#include \"viewer/pictures/picture_budget.h\"", FaultKind::across_parts},
    {"viewer/pictures/shrink/runs.h", "#include \"viewer/pictures/decoded_page_memo.h\"", FaultKind::across_parts},
    {"viewer/pictures/arch/simd_sets.h", "#include \"viewer/pictures/png/png_rows.h\"", FaultKind::across_parts},
    {"viewer/pictures/arch/x86/lanes.h", "#include \"viewer/pictures/shrink/shrink.h\"", FaultKind::across_parts},
    {"viewer/widgets/page_render.cpp", "#include \"viewer/pictures/png/png.h\"", FaultKind::across_parts},
    {"app/widgets/comic_viewer_app.cpp", "#include \"viewer/pictures/shrink/shrink.h\"", FaultKind::across_parts},
};

// The cases that must pass matter as much as the others: they show that a rule does not reach too
// far, as with a header of the same part or a file that is allowed to cross.
TEST(LayerRule, CatchesWhatIsPlantedAndOnlyThat)
{
    for (const PlantedCase& planted : PLANTED) {
        // A new tree for each case, so that no file from an earlier one can add a fault or offer a
        // header beside the file.
        PlantedTree tree;
        tree.plant(planted.file, planted.line);
        // The real list of edges is used, so changing ALLOWED_EDGES can change the verdict of the
        // cases that cross subsystems.
        const LayerReport report = check_layers(tree.root(), TNWL_QT_INCLUDE_DIR, ALLOWED_EDGES);
        // Names the case in each message, since all the cases share one test and a bare failure
        // would not tell which row it came from.
        const std::string context = std::string(planted.file) + ": " + planted.line + "\n" + listed(report);
        if (!planted.fault) {
            // Only the faults are looked at. A single include leaves most edges untaken, so the
            // unused list is not empty here.
            EXPECT_TRUE(report.faults.empty()) << context;
            continue;
        }
        // Exactly one fault, which also shows that the checks stop at the first rule broken. This
        // has to be an ASSERT because the next lines read faults[0]; when it fails, the remaining
        // rows are not tried.
        ASSERT_EQ(report.faults.size(), 1u) << context;
        EXPECT_EQ(report.faults[0].kind, *planted.fault) << context;
        // Compares only the start, because an include fault adds the line number, as in
        // "viewer/rules/rule.h:1", while a file outside the layer folders is reported by its path
        // alone.
        EXPECT_TRUE(report.faults[0].where.starts_with(planted.file)) << context;
    }
}

// Shows that the unused list is real: without this, a checker that never filled it would still
// satisfy the test on the source tree.
TEST(LayerRule, NamesEveryAllowedEdgeThatNoIncludeTakes)
{
    PlantedTree tree;
    // This include matches just one entry, the only one that starts from app/main.cpp.
    tree.plant("app/main.cpp", "#include \"intro_player/platform/sound_facility.h\"");
    const LayerReport report = check_layers(tree.root(), TNWL_QT_INCLUDE_DIR, ALLOWED_EDGES);
    // Of the seven edges one is taken, so six must remain.
    EXPECT_EQ(report.unused.size(), ALLOWED_EDGES.size() - 1) << listed(report);
    // The count alone would also be right if the wrong edge had been ticked off, so the taken one
    // is looked for by name.
    for (const AllowedEdge& edge : report.unused)
        EXPECT_NE(edge.from, "app/main.cpp");
}

}  // namespace
