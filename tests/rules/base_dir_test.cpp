/*
 * Checks how the base folder is derived from the path the program was started by, how a bundle is
 * recognised, and which episode folders are created under the base. A bundle's resource directory
 * ties these together: it takes the place of the start path's parent, and no folders are created
 * in it. Most path rules are tried on made-up paths as plain text; where real files matter, they
 * are built in a temporary folder.
 */
#include "app/rules/base_dir.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <functional>

namespace fs = std::filesystem;

namespace {

using Names = std::vector<std::string>;

TEST(ResourceBasePath, IsTheLexicallyNormalisedParentOfTheStartPath)
{
    struct Case {
        const char* start;
        const char* working_dir;
        const char* expected;
    };
    // None of these paths has to exist. A relative start path is joined to the working directory,
    // folded, and loses its last part: "../shelf/viewer" from "/home/reader/comics" becomes
    // "/home/reader/shelf/viewer" and gives "/home/reader/shelf".
    const Case cases[] = {
        {"/opt/orvel/viewer", "/home/reader", "/opt/orvel"},
        {"comics/viewer", "/home/reader", "/home/reader/comics"},
        {"./viewer", "/home/reader", "/home/reader"},
        {"../shelf/viewer", "/home/reader/comics", "/home/reader/shelf"},
        {"/opt/./orvel/../orvel/bin/../viewer", "/", "/opt/orvel"},
        {"/opt//orvel///viewer", "/", "/opt/orvel"},
        {"/viewer", "/home", "/"},
        {"/opt/Café Ω/viewer", "/", "/opt/Café Ω"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resource_base_path_for(c.start, std::nullopt, "", c.working_dir), fs::path(c.expected)) << c.start;
}

TEST(ResourceBasePath, DoesNotResolveSymbolicLinks)
{
    TempDir dir;
    fs::create_directories(dir / "real/bin");
    write_file(dir / "real/bin/viewer", "x");
    fs::create_directory(dir / "shelf");
    fs::create_symlink(dir / "real/bin/viewer", dir / "shelf/viewer");
    fs::create_directory_symlink(dir / "real/bin", dir / "linked");

    // The base is the folder that holds the link, not "real/bin" where the file itself lies.
    EXPECT_EQ(resource_base_path_for(dir / "shelf/viewer", std::nullopt, "", "/"), dir / "shelf");
    // "linked/.." folds lexically to the temporary folder, not to the link target's parent.
    EXPECT_EQ(resource_base_path_for(dir / "linked/../shelf/viewer", std::nullopt, "", "/"), dir / "shelf");
}

TEST(ResourceBasePath, BareNameIsFoundOnTheSearchPathLikeTheShellDid)
{
    TempDir dir;
    fs::create_directories(dir / "bin");
    write_file(dir / "bin/viewer", "x");
    // The relative entry and the missing folder come first, so the search has to go on past both
    // to reach the match.
    const std::string search_path = "relative/bin:/nonexistent:" + (dir / "bin").string();

    EXPECT_EQ(resource_base_path_for("viewer", std::nullopt, search_path, "/home/reader"), dir / "bin");
    // A name found nowhere on the search path falls back to the working directory.
    EXPECT_EQ(resource_base_path_for("other", std::nullopt, search_path, "/home/reader"), fs::path("/home/reader"));
}

TEST(ResourceBasePath, BundleResourceDirectoryWins)
{
    // Paths compare part by part, and a trailing slash counts as an empty last part, so the slash
    // has to be gone for this to be equal.
    EXPECT_EQ(resource_base_path_for("/opt/orvel/viewer", fs::path("/tmp/bundle/./resources/"), "", "/"),
              fs::path("/tmp/bundle/resources"));
    // A relative bundle directory is resolved against the working directory, as a start path is.
    EXPECT_EQ(resource_base_path_for("/opt/orvel/viewer", fs::path("res"), "", "/work"), fs::path("/work/res"));
}

TEST(BundleDetection, MarkerBesideTheRealExecutableMakesABundle)
{
    TempDir dir;
    write_file(dir / "viewer", "x");
    // The same path is asked about twice and only the marker is added in between, so the marker
    // alone decides. The resource folder is never created here: the second answer does not depend
    // on it.
    EXPECT_EQ(bundle_resource_dir_for(dir / "viewer"), std::nullopt);
    // An empty file is enough; its presence counts, not its content.
    write_file(dir / BUNDLE_MARKER, "");
    EXPECT_EQ(bundle_resource_dir_for(dir / "viewer"), dir / BUNDLE_RESOURCES);
}

TEST(BundleDetection, TheTestProgramIsNoBundle)
{
    // Looks at the running executable, so it holds as long as no marker lies beside the test
    // program.
    EXPECT_EQ(bundle_resource_dir(), std::nullopt);
}

// One starting state for ensure_folders_exist() and what has to come of it. `expected` is the
// reported list and `folders_afterwards` what is really on disk; they differ when some folders
// were there before, as in "only Extras missing", which reports one and ends with four.
struct FolderCase {
    const char* name;
    std::function<void(const fs::path& dir)> prepare;
    std::string base;                  // relative to the temporary folder
    std::optional<std::string> bundle; // relative to the temporary folder
    Names expected;
    Names folders_afterwards;          // episode folders that exist under base afterwards
};

TEST(EnsureFoldersExist, CreatesWhatIsMissingAndReportsOnlyThat)
{
    // Also fixes the order of the report, since the lists are compared element by element.
    const Names all = {"Orvel 1", "Orvel 2", "Orvel 3", "Extras"};
    const auto nothing = [](const fs::path&) {};
    const FolderCase cases[] = {
        {"all missing", nothing, "base", std::nullopt, all, all},
        {"only Extras missing",
         [](const fs::path& d) {
             for (const char* n : {"Orvel 1", "Orvel 2", "Orvel 3"})
                 fs::create_directories(d / "base" / n);
         },
         "base", std::nullopt, {"Extras"}, all},
        {"a regular file named Orvel 2",
         [](const fs::path& d) {
             // The file keeps its place: "Orvel 2" is neither created nor reported, and the
             // folders after it are still made.
             fs::create_directories(d / "base");
             write_file(d / "base/Orvel 2", "not a folder");
         },
         "base", std::nullopt, {"Orvel 1", "Orvel 3", "Extras"}, {"Orvel 1", "Orvel 3", "Extras"}},
        {"a missing base with missing parents", nothing, "deep/er/base", std::nullopt, all, all},
        {"a base that cannot be created", [](const fs::path& d) { write_file(d / "file", "x"); }, "file/base",
         std::nullopt, {}, {}},
        {"the base is the bundle resource directory", [](const fs::path& d) { fs::create_directories(d / "b/res"); },
         "b/res", "b/res", {}, {}},
        {"the base lies inside the bundle", [](const fs::path& d) { fs::create_directories(d / "b/res/x"); },
         "b/res/x", "b/./res/", {}, {}},
        {"a bundle elsewhere does not matter", nothing, "base", "b/res", all, all},
        {"a sibling whose name extends the bundle's", nothing, "b/resources", "b/res", all, all},
    };
    for (const FolderCase& c : cases) {
        TempDir dir;
        c.prepare(dir.path());
        // The bundle path is handed over as written, so "b/./res/" has to be normalised before
        // "b/res/x" is recognised as inside it. Whole path parts count, not leading characters:
        // "b/resources" is outside "b/res".
        const std::optional<fs::path> bundle = c.bundle ? std::optional(dir / *c.bundle) : std::nullopt;
        EXPECT_EQ(ensure_folders_exist(dir / c.base, bundle), c.expected) << c.name;
        Names present;
        for (const std::string& n : all) {
            // With the base "file/base" this looks below a regular file, which is_directory()
            // answers with false instead of throwing.
            if (fs::is_directory(dir / c.base / n))
                present.push_back(n);
        }
        EXPECT_EQ(present, c.folders_afterwards) << c.name;
    }
}

TEST(EnsureFoldersExist, ReadOnlyBaseCreatesNothingAndReportsNothing)
{
    // /proc refuses new entries even to root, unlike a folder with its write bits taken away.
    EXPECT_EQ(ensure_folders_exist("/proc/self", std::nullopt), Names{});
    EXPECT_FALSE(fs::exists("/proc/self/Orvel 1"));
}

}  // namespace
