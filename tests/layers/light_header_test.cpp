/*
 * Follows the includes of the main window's header and checks that certain headers are not reached
 * from it, directly or through others. A second test runs the same walk on a small planted tree,
 * where the full result is known.
 */
#include "tests/layers/include_lines.h"
#include "tests/layers/planted_tree.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every widget source and widget test reads the main window's header, so what it brings in is
// compiled again and again; the picture thread's headers stay with the files that use them.
const char* const THREAD_HEADERS[] = {"thread", "mutex", "shared_mutex", "condition_variable", "stop_token",
                                      "semaphore", "latch", "barrier", "future"};
// Spelled as paths below the root, the form in which the walk records own headers; another
// spelling would never match and the check would pass unnoticed.
const char* const HELD_BY_POINTER[] = {"viewer/pictures/picture_pipeline.h", "viewer/pictures/image_cache.h",
                                       "viewer/pictures/page_image.h", "viewer/pictures/decoded_page_memo.h",
                                       "viewer/rules/text_memo.h"};

TEST(LightHeader, TheMainWindowBringsNoThreadNorWhatItHoldsByPointer)
{
    const ReachedHeaders reached = headers_reached(TNWL_SOURCE_ROOT, "app/widgets/comic_viewer_app.h");
    // A header that cannot be opened gives no includes, and the checks below would then all pass;
    // finding QMainWindow rules that out.
    ASSERT_TRUE(reached.library.contains("QMainWindow")) << "the walk reads the header";
    for (const char* name : THREAD_HEADERS)
        EXPECT_FALSE(reached.library.contains(name)) << "<" << name << "> reaches the main window's header";
    for (const char* name : HELD_BY_POINTER)
        EXPECT_FALSE(reached.own.contains(name)) << name << " reaches the main window's header";
}

TEST(LightHeader, TheWalkFollowsTheProgramsOwnHeadersOnly)
{
    PlantedTree tree;
    tree.plant("app/widgets/top.h", "#include \"beside.h\"\n#include <QWidget>");
    tree.plant("app/widgets/beside.h", "#include \"viewer/pictures/deep.h\"");
    // Includes top.h again, which closes a cycle the walk must survive, and climbs out of its
    // folder with a relative path.
    tree.plant("viewer/pictures/deep.h", "#include <mutex>\n#include \"../rules/up.h\"\n#include \"app/widgets/top.h\"");
    // Angled, yet followed, because its first folder is a subsystem.
    tree.plant("viewer/rules/up.h", "#include <viewer/rules/last.h>");
    tree.plant("viewer/rules/last.h", "#include <thread>");
    // No header includes this one, so neither its path nor <future> may appear in the results.
    tree.plant("app/widgets/unread.h", "#include <future>");
    const ReachedHeaders reached = headers_reached(tree.root(), "app/widgets/top.h");
    // Whole sets are compared, so an extra header fails as surely as a missing one; the starting
    // header counts as reached.
    EXPECT_EQ(reached.own, (std::set<std::string>{"app/widgets/top.h", "app/widgets/beside.h", "viewer/pictures/deep.h",
                                                  "viewer/rules/up.h", "viewer/rules/last.h"}));
    EXPECT_EQ(reached.library, (std::set<std::string>{"QWidget", "mutex", "thread"}));
}

}  // namespace
