/*
 * Fills temporary folders with small files and sub-folders, lists them with list_intro_folder and
 * compares the frames and soundtracks that come back. The table test looks at one of the two lists
 * per case, chosen by the case's suffix. The other tests check that a single call fills both lists
 * and that a missing folder is an error rather than an empty result.
 */
#include "intro_player/rules/intro_folder.h"

#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string_view>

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
        // A new folder for each case, so that the entries of one case cannot turn up in the next.
        TempDir dir;
        for (const std::string& name : c.files)
            write_file(dir / name, "x");
        for (const std::string& name : c.folders)
            fs::create_directory(dir / name);
        const IntroEntries entries = list_intro_folder(dir.path());
        // The suffix is wrapped in a string_view because comparing two char pointers would compare
        // addresses, not text.
        EXPECT_EQ(std::string_view(c.suffix) == ".png" ? entries.frames : entries.soundtracks, c.expected) << c.what;
    }
}

TEST(IntroFolder, OneListingGivesFramesAndSoundtracksApart)
{
    TempDir dir;
    // The last two names hold both suffixes, and only the one at the end decides: "sound.wav.png"
    // is a frame and "frame.PNG.wav" a soundtrack.
    for (const char* name : {"b.wav", "a.png", "notes.txt", "A.WAV", "frame.PNG.wav", "sound.wav.png"})
        write_file(dir / name, "x");
    const IntroEntries entries = list_intro_folder(dir.path());
    EXPECT_EQ(entries.frames, (Names{"a.png", "sound.wav.png"}));
    EXPECT_EQ(entries.soundtracks, (Names{"A.WAV", "b.wav", "frame.PNG.wav"}));
}

TEST(IntroFolder, ListingAMissingFolderThrows)
{
    TempDir dir;
    EXPECT_THROW(list_intro_folder(dir / "absent"), fs::filesystem_error);
}

}  // namespace
