/*
 * Fills temporary folders with named entries and checks which pages the two listings give and in
 * what order. The episode listing sorts numbered PNG names by their numbers, puts other PNG names
 * after them and sets those with an even second number aside. The extras listing merges pictures
 * and texts into base names. Both work on names as bytes, and both throw if the folder cannot be
 * listed.
 */
#include "viewer/rules/episode_scan.h"

#include "tests/support/scan_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

using Names = std::vector<std::string>;

// Both lists are compared in order. A name in neither, such as "notes.txt", has to be left out
// altogether.
struct NumberedCase {
    std::initializer_list<std::string> entries;
    Names pages;
    Names ignored;
};

// SMALLER is beyond 64 bits too. It has fewer digits but would come last as text, since "9" sorts
// after "1"; both are odd, so neither is set aside.
const std::string BIG = "1-100000000000000000001.png";  // beyond 64 bits
const std::string SMALLER = "1-99999999999999999999.png";

// Numbers decide first, so 1-9 comes before 1-11. Equal numbers fall back to the name: "01-1",
// "1-01", "1-1". Full-width digits count as digits, and 0 counts as even, which sets "1-0.png"
// aside.
const NumberedCase NUMBERED_CASES[] = {
    {{"2-3.png", "10-1.png", "1-3.png", "1-1.png"}, {"1-1.png", "1-3.png", "2-3.png", "10-1.png"}, {}},
    {{"1-9.png", "1-11.png"}, {"1-9.png", "1-11.png"}, {}},
    {{"1-1.png", "1-01.png", "01-1.png"}, {"01-1.png", "1-01.png", "1-1.png"}, {}},
    {{"1-2.png", "10-2.png", "2-4.png", "1-0.png", "3-5.png"},
     {"3-5.png"},
     {"1-0.png", "1-2.png", "10-2.png", "2-4.png"}},
    {{"cover.png", "Back.PNG", "_x.png", "1-1.png", "1-1a.png", "notes.txt"},
     {"1-1.png", "1-1a.png", "Back.PNG", "_x.png", "cover.png"},
     {}},
    {{"1-3.PNG", "001-003.png", "img.jpg", "1-1.png.png", "1-1.txt"}, {"001-003.png", "1-3.PNG", "1-1.png.png"}, {}},
    {{"1-2.png", "1-4.png"}, {}, {"1-2.png", "1-4.png"}},
    {{"1-1.txt", "1-2.txt", "readme"}, {}, {}},
    {{"1-3.png", "１-１.png", "1-01.png"}, {"1-01.png", "１-１.png", "1-3.png"}, {}},
    {{BIG, SMALLER, "1-3.png"}, {"1-3.png", SMALLER, BIG}, {}},
    {{"2-1.png/", "1-2.png/", "cover.png/", "pages/"}, {"2-1.png", "cover.png"}, {"1-2.png"}},
    {{".hidden.png", ".png", ".1-1.png", "1-1.png"}, {"1-1.png", ".1-1.png", ".hidden.png", ".png"}, {}},
    {{"b.png", "a.png", "_.png", "Z.png", "9.png"}, {"9.png", "Z.png", "_.png", "a.png", "b.png"}, {}},
    // Code-point order, not UTF-16 order: U+FF5A before U+1D400, and an undecodable byte
    // (escaped as U+DCFF) before U+E000.
    {{"𝐀.png", "ｚ.png", "\ue000.png", "\xff.png", "a.png"}, {"a.png", "\xff.png", "\ue000.png", "ｚ.png", "𝐀.png"}, {}},
    // The ignored list is in lower-cased name order, not number order.
    {{"１-２.png", "1-4.PNG", "01-2.png"}, {}, {"01-2.png", "1-4.PNG", "１-２.png"}},
};

TEST(FindImagesInFolder, OrdersSpreadsThenFallbacksAndSetsEvenPagesAside)
{
    for (const NumberedCase& c : NUMBERED_CASES) {
        TempDir dir;
        make_entries(dir.path(), c.entries);
        const EpisodeListing listing = find_images_in_folder(dir.path());
        SCOPED_TRACE(testing::PrintToString(Names(c.entries)));
        EXPECT_EQ(listing.pages, c.pages);
        EXPECT_EQ(listing.ignored, c.ignored);
    }
}

// The expected pages are names without their extension; a picture and a text of the same name make
// one page.
struct ExtrasCase {
    std::initializer_list<std::string> entries;
    Names pages;
};

// One extension is taken off: "x.tar.png" gives "x.tar". Where only dots would remain the name
// stays whole, as with "..png", but ".png.png" gives ".png". Digits are compared as text here, so
// "page10" precedes "page2". In the sigma case ς sorts before σ, which puts "ΑΣ~" first although
// "~" comes after "0".
const ExtrasCase EXTRAS_CASES[] = {
    {{"a.png", "a.txt", "Intro.PNG", "credits.txt", "b.png", "page10.png", "page2.png", "Photo.JPG"},
     {"a", "b", "credits", "Intro", "page10", "page2"}},
    {{"notes.txt"}, {"notes"}},
    {{"x.png/", "y/", "z.jpg"}, {"x"}},
    {{"Cover.PNG"}, {"Cover"}},
    {{"x.tar.png"}, {"x.tar"}},
    {{".hidden.png"}, {".hidden"}},
    {{"x..png"}, {"x."}},
    {{".png"}, {".png"}},
    {{"..png"}, {"..png"}},
    {{"..txt", ".png.png"}, {"..txt", ".png"}},
    {{"caf\xe9.txt", "caf\xe9.png"}, {"caf\xe9"}},
    // Unicode lower-casing: U+0130 becomes "i" + U+0307, and a word-final capital sigma becomes ς.
    {{"İb.png", "ic.png"}, {"ic", "İb"}},
    {{"Ασ0.png", "ΑΣ~.png"}, {"ΑΣ~", "Ασ0"}},
    // U+10400 lower-cases to U+10428, which still comes after U+FF5A.
    {{"𐐀.png", "Ｚ.txt"}, {"Ｚ", "𐐀"}},
};

TEST(ListExtrasPages, GivesUniqueBaseNamesInLowerCasedOrder)
{
    for (const ExtrasCase& c : EXTRAS_CASES) {
        TempDir dir;
        make_entries(dir.path(), c.entries);
        SCOPED_TRACE(testing::PrintToString(Names(c.entries)));
        EXPECT_EQ(list_extras_pages(dir.path()), c.pages);
    }
}

// Base names are told apart exactly; those equal once lower-cased come in no fixed order.
TEST(ListExtrasPages, KeepsBaseNamesThatDifferOnlyInCase)
{
    TempDir dir;
    // Five entries make four names: the two called "a" merge, "cover" and "Cover" do not.
    make_entries(dir.path(), {"cover.png", "b.txt", "Cover.txt", "a.png", "a.txt"});
    const Names pages = list_extras_pages(dir.path());
    // Stops here on a wrong count, because the iterators below step two places in.
    ASSERT_EQ(pages.size(), 4U);
    EXPECT_EQ(Names(pages.begin(), pages.begin() + 2), (Names{"a", "b"}));
    EXPECT_THAT(Names(pages.begin() + 2, pages.end()), testing::UnorderedElementsAre("Cover", "cover"));
}

TEST(DisplayName, ShowsUndecodableBytesAsReplacementCharacters)
{
    EXPECT_EQ(display_name("caf\xc3\xa9 1-1.png"), QString::fromUtf16(u"café 1-1.png"));
    // The lone E9 becomes U+FFFD for display, whereas the listings above return such a name with
    // its byte unchanged.
    EXPECT_EQ(display_name("caf\xe9.png"), QString::fromUtf16(u"caf\ufffd.png"));
}

TEST(EpisodeListing, FolderThatCannotBeListedThrows)
{
    TempDir dir;
    write_file(dir / "file", "x");
    // One path does not exist and the other is a plain file; neither may pass for an empty folder.
    for (const fs::path& folder : {dir / "missing", dir / "file"}) {
        SCOPED_TRACE(folder);
        EXPECT_THROW(find_images_in_folder(folder), fs::filesystem_error);
        EXPECT_THROW(list_extras_pages(folder), fs::filesystem_error);
    }
}

}  // namespace
