#include "intro_player/rules/intro_folder.h"

#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

using Names = std::vector<std::string>;

struct ListingCase {
    const char* what;
    Names files;
    Names folders;
    const char* suffix;
    Names expected;
};

TEST(IntroFolder, KeepsMatchingEntriesInCodePointOrder)
{
    const ListingCase cases[] = {
        {"case-sensitive, no numeric order", {"frame10.png", "frame9.png", "Frame1.PNG", "notes.txt"}, {}, ".png",
         {"Frame1.PNG", "frame10.png", "frame9.png"}},
        {"hidden entries count and sort first", {"a.png", "0.png", ".hidden.png"}, {}, ".png",
         {".hidden.png", "0.png", "a.png"}},
        {"a sub-folder with a frame name counts", {"b.png"}, {"a.png", "c.txt"}, ".png", {"a.png", "b.png"}},
        {"wav suffix in any case", {"b.wav", "A.WAV", "Theme.Wav", "x.wave"}, {}, ".wav",
         {"A.WAV", "Theme.Wav", "b.wav"}},
        {"a bare suffix is a name too", {".png", "png"}, {}, ".png", {".png"}},
        {"nothing matches", {"a.txt"}, {}, ".png", {}},
    };
    for (const ListingCase& c : cases) {
        TempDir dir;
        for (const std::string& name : c.files)
            write_file(dir / name, "x");
        for (const std::string& name : c.folders)
            fs::create_directory(dir / name);
        EXPECT_EQ(entries_with_suffix(dir.path(), c.suffix), c.expected) << c.what;
    }
}

TEST(IntroFolder, ListingAMissingFolderThrows)
{
    TempDir dir;
    EXPECT_THROW(entries_with_suffix(dir / "absent", ".png"), fs::filesystem_error);
}

}  // namespace
