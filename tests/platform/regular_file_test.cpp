/*
 * Checks that open_regular_file gives a plain file with its size and bytes, and for anything else
 * tried here no file but a reason in words.
 */
#include "app/platform/regular_file.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

TEST(OpenRegularFile, OpensAPlainFileWithItsSizeAndBytes)
{
    TempDir dir;
    write_file(dir / "1-1.txt", "hello");
    const OpenedFile opened = open_regular_file(dir / "1-1.txt");
    ASSERT_TRUE(opened.file) << opened.error;
    EXPECT_EQ(opened.file->size(), 5u);
    char text[8] = {};
    // Asks for 8 bytes where the file has 5, so the count is what was there; the zeros left in the
    // array end the string for the comparison.
    EXPECT_EQ(opened.file->read_at(0, text, sizeof text), 5);
    EXPECT_STREQ(text, "hello");
}

// Each of these would block a plain open() or read, or is no file at all; all are refused at once.
TEST(OpenRegularFile, RefusesWhatIsNotARegularFileWithoutWaiting)
{
    TempDir dir;
    ASSERT_EQ(mkfifo((dir / "1-3.png").c_str(), 0600), 0);
    std::filesystem::create_directory(dir / "folder.png");
    // The link itself is harmless to open; it is the character device behind it that must be
    // refused.
    std::filesystem::create_symlink("/dev/null", dir / "device.txt");
    for (const char* name : {"1-3.png", "folder.png", "device.txt"}) {
        const OpenedFile opened = open_regular_file(dir / name);
        EXPECT_FALSE(opened.file) << name;
        EXPECT_FALSE(opened.error.empty()) << name;
    }
    EXPECT_EQ(open_regular_file(dir / "1-3.png").error, "not a regular file");
}

TEST(OpenRegularFile, GivesTheSystemsReasonForAMissingFile)
{
    TempDir dir;
    EXPECT_EQ(open_regular_file(dir / "gone.png").error, "No such file or directory");
}

}  // namespace
