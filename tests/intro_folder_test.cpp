/*
 * Checks how intro folder entries are picked, ordered and decoded. The listing tests run on real
 * temporary folders, while the sorting and decoding tests work on byte strings in memory. Both of
 * the latter rely on one rule: a byte that is not part of valid UTF-8 stands for the code point
 * 0xDC00 plus its value.
 */
#include "intro_player/intro_folder.h"

#include "tests/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

using Names = std::vector<std::string>;

// One folder to build and the listing it must give; the order of expected counts, and what names
// the case on failure.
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
        // A new folder for each case, so no entries carry over from the one before.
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

TEST(IntroFolder, OrdersByCodePointNotByUtf16UnitNorByByte)
{
    // U+FF21 (fullwidth A) sorts before U+1F600, though its UTF-16 unit is the larger.
    // A stray byte 0x80 stands for U+DC80: after U+00E9 although its byte is the smaller,
    // and before U+E000.
    Names names = {"\xF0\x9F\x98\x80.png", "\xEF\xBC\xA1.png", "\xEE\x80\x80.png", "\x80.png", "\xC3\xA9.png",
                   "z.png"};
    sort_by_code_point(names);
    // As code points these are 7A, E9, DC80, E000, FF21 and 1F600, each larger than the last.
    const Names expected = {"z.png", "\xC3\xA9.png", "\x80.png", "\xEE\x80\x80.png", "\xEF\xBC\xA1.png",
                            "\xF0\x9F\x98\x80.png"};
    EXPECT_EQ(names, expected);
}

TEST(IntroFolder, DecodesUtf8AndEscapesEveryOtherByte)
{
    struct Case {
        const char* what;
        std::string bytes;
        std::u32string expected;
    };
    // Each byte of a broken sequence is escaped by itself: E2 82 before z gives DCE2 and DC82, and
    // the z is kept. ED A0 80 would decode to the surrogate D800, so it too becomes three escapes.
    const Case cases[] = {
        {"ASCII", "a.png", U"a.png"},
        {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", U"\u00E9\u20AC\U0001F600"},
        {"stray continuation byte", "a\x80", {U'a', 0xDC80}},
        {"overlong slash", "\xC0\xAF", {0xDCC0, 0xDCAF}},
        {"encoded surrogate", "\xED\xA0\x80", {0xDCED, 0xDCA0, 0xDC80}},
        {"above U+10FFFF", "\xF4\x90\x80\x80", {0xDCF4, 0xDC90, 0xDC80, 0xDC80}},
        {"cut-off sequence before ASCII", "\xE2\x82z", {0xDCE2, 0xDC82, U'z'}},
        {"cut-off sequence at the end", "z\xF0\x9F", {U'z', 0xDCF0, 0xDC9F}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(code_points(c.bytes), c.expected) << c.what;
}

}  // namespace
