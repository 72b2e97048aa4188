/*
 * Checks which start path, executable and base folder a program finds when it runs from a folder
 * with a difficult name. The test program is copied into such a folder and spawned with an
 * argument that makes it print the three paths, one per line, and the printed text is parsed and
 * compared with the copy's real location. Bundle detection is tested both through such a child and
 * by a direct call.
 */
#include "app/platform/native_names.h"
#include "app/rules/base_dir.h"
#include "tests/windows/child_modes.h"
#include "tests/windows/windows_test_support.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Holds blanks and a character beyond the 16-bit range, which takes two UTF-16 units.
const std::wstring FOLDER = L"Café Ω \U0001D11E dir";
const std::wstring PROGRAM = L"viewer Ω.exe";

struct Reported {
    // Stays a string because its exact spelling is compared; the other two are compared as places
    // on disk.
    std::string start_path;
    fs::path executable;
    fs::path base;
};

// The child writes in text mode, so its lines end in CR LF.
Reported report_of(const ChildRun& run)
{
    std::string output = run.output;
    std::erase(output, '\r');
    std::istringstream lines(output);
    // The reading order must match the order in which the child prints. A line that is missing
    // leaves its string empty.
    std::string start, executable, base;
    std::getline(lines, start);
    std::getline(lines, executable);
    std::getline(lines, base);
    return {start, path_from_name(executable), path_from_name(base)};
}

// A copy of this program in a folder whose name needs more than the ANSI code page.
struct InstalledCopy {
    TempFolder root;
    // Members are initialised in the order of declaration, so root must stay before folder, and
    // folder before program.
    fs::path folder = root / FOLDER;
    fs::path program = folder / PROGRAM;

    InstalledCopy()
    {
        fs::create_directory(folder);
        fs::copy_file(this_program(), program);
    }
};

TEST(ProcessPaths, StartPathAndExecutableSurviveBlanksAndCharactersOutsideTheCodePage)
{
    InstalledCopy copy;
    struct Case {
        std::wstring first_element;
        fs::path working_dir;
    };
    // The program to run is passed separately, so the first word may be absolute, bare or
    // relative. Its working folder makes it lead to the copy in each case.
    const Case cases[] = {
        {as_command_word(copy.program), copy.root.path()},
        {as_command_word(PROGRAM), copy.folder},
        {as_command_word(fs::path(FOLDER) / PROGRAM), copy.root.path()},
        {as_command_word(fs::path(L".") / PROGRAM), copy.folder},
    };
    for (const Case& c : cases) {
        const ChildRun run = run_child(copy.program, c.first_element + L" " + REPORT_PATHS, c.working_dir,
                                       ChildStreams::pipe);
        ASSERT_EQ(run.exit_code, 0u) << run.output;
        const Reported reported = report_of(run);
        std::wstring unquoted = c.first_element;
        // Quotes only delimit the word on the command line and are not part of what the child
        // receives.
        std::erase(unquoted, L'"');
        EXPECT_EQ(reported.start_path, name_from_native(unquoted));
        // Compares the files themselves, so a different spelling of the same path still passes.
        EXPECT_TRUE(fs::equivalent(reported.executable, copy.program)) << run.output;
        EXPECT_TRUE(fs::equivalent(reported.base, copy.folder)) << run.output;
    }
}

TEST(ProcessPaths, ABundledProgramTakesTheResourceFolderBesideItsExecutable)
{
    InstalledCopy copy;
    create_file(copy.folder / BUNDLE_MARKER);
    fs::create_directory(copy.folder / BUNDLE_RESOURCES);
    const ChildRun run = run_child(copy.program, as_command_word(copy.program) + L" " + REPORT_PATHS, copy.root.path(),
                                   ChildStreams::pipe);
    ASSERT_EQ(run.exit_code, 0u) << run.output;
    EXPECT_TRUE(fs::equivalent(report_of(run).base, copy.folder / BUNDLE_RESOURCES)) << run.output;
}

TEST(ProcessPaths, BundleDetectionReadsTheMarkerBesideTheModuleFile)
{
    InstalledCopy copy;
    EXPECT_EQ(bundle_resource_dir_for(copy.program), std::nullopt);
    create_file(copy.folder / BUNDLE_MARKER);
    // The resource folder was not created here, so the marker alone decides the answer.
    EXPECT_EQ(bundle_resource_dir_for(copy.program), copy.folder / BUNDLE_RESOURCES);
}

}  // namespace
