/*
 * Checks that open_regular_file gives a readable file for a regular file and only an error text
 * for a folder, a device, a pipe or a missing name. Each test fills a TempFolder of its own, so
 * none depends on what another left behind. The last test turns to identities, taken by path and
 * from an open file, and replaces a file under an unchanged name to see them differ.
 */
#include "app/platform/regular_file.h"
#include "tests/windows/windows_test_support.h"

#include <gtest/gtest.h>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <memory>
#include <optional>
#include <type_traits>

namespace {

// Lets a unique_ptr own a HANDLE, so the pipe server lives through the loop and closes when the
// test returns.
struct HandleClose {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};

TEST(OpenRegularFile, OpensAPlainFileWithItsSizeAndBytes)
{
    TempFolder folder;
    create_file(folder / L"1-1 \u00E9.txt", "hello");
    const OpenedFile opened = open_regular_file(folder / L"1-1 \u00E9.txt");
    ASSERT_TRUE(opened.file) << opened.error;
    EXPECT_EQ(opened.file->size(), 5u);
    // Eight zeroed bytes take the five of the file, which leaves a terminator for the string
    // comparison; asking for eight also shows that a read stops short at the end.
    char text[8] = {};
    EXPECT_EQ(opened.file->read_at(0, text, sizeof text), 5);
    EXPECT_STREQ(text, "hello");
}

// A waiting pipe server: opening it as a client would succeed at once, and reading would wait.
TEST(OpenRegularFile, RefusesFoldersDevicesAndPipesAtOnce)
{
    TempFolder folder;
    std::filesystem::create_directory(folder / L"folder.png");
    // The process id keeps two runs at the same time from using one pipe name.
    const std::wstring pipe_name = L"\\\\.\\pipe\\tnwl-" + std::to_wstring(GetCurrentProcessId());
    const std::unique_ptr<std::remove_pointer_t<HANDLE>, HandleClose> server(
        CreateNamedPipeW(pipe_name.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE, 1, 0, 0, 0, nullptr));
    ASSERT_NE(server.get(), INVALID_HANDLE_VALUE);
    for (const std::filesystem::path& path : {folder / L"folder.png", std::filesystem::path(L"NUL"),
                                              std::filesystem::path(pipe_name)}) {
        const OpenedFile opened = open_regular_file(path);
        EXPECT_FALSE(opened.file) << path;
        EXPECT_EQ(opened.error, "not a regular file") << path;
    }
}

TEST(OpenRegularFile, GivesTheSystemsReasonForAMissingFile)
{
    TempFolder folder;
    const OpenedFile opened = open_regular_file(folder / L"gone.png");
    EXPECT_FALSE(opened.file);
    EXPECT_FALSE(opened.error.empty());
    // Windows ends its message texts with a line break, which must not stay in the error.
    EXPECT_NE(opened.error.back(), '\n');
}

// Each read goes from its own offset, whatever the one before it read.
TEST(OpenRegularFile, ReadsAtAnyOffsetInAnyOrder)
{
    TempFolder folder;
    create_file(folder / L"p.png", "0123456789");
    const OpenedFile opened = open_regular_file(folder / L"p.png");
    ASSERT_TRUE(opened.file) << opened.error;
    char middle[4] = {};
    EXPECT_EQ(opened.file->read_at(3, middle, 3), 3);
    EXPECT_STREQ(middle, "345");
    // Offset 10 lies just past the ten bytes, so this is an empty read and not a failure.
    EXPECT_EQ(opened.file->read_at(10, middle, 3), 0) << "the end";
    char start[3] = {};
    EXPECT_EQ(opened.file->read_at(0, start, 2), 2);
    EXPECT_STREQ(start, "01");
}

// A copy keeps the size and can keep the modification time, never the file itself.
TEST(FileIdentity, TellsAReplacedFileFromTheOneItReplaced)
{
    TempFolder folder;
    create_file(folder / L"p.png", "first");
    const std::optional<FileIdentity> before = regular_file_identity(folder / L"p.png");
    ASSERT_TRUE(before);
    EXPECT_EQ(before->size, 5u);
    EXPECT_EQ(open_regular_file(folder / L"p.png").file->identity(), *before);
    // Five bytes again, like "first", so the size alone cannot tell the two files apart.
    create_file(folder / L"q.png", "other");
    ASSERT_TRUE(MoveFileExW((folder / L"q.png").c_str(), (folder / L"p.png").c_str(), MOVEFILE_REPLACE_EXISTING));
    const std::optional<FileIdentity> after = regular_file_identity(folder / L"p.png");
    ASSERT_TRUE(after);
    EXPECT_NE(*after, *before);
    EXPECT_FALSE(regular_file_identity(std::filesystem::path(L"NUL")));
    EXPECT_FALSE(regular_file_identity(folder.path()));
}

}  // namespace
