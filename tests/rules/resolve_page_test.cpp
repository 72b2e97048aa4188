/*
 * Calls resolve_page on a folder of small companion files and checks the image name and the left
 * and right texts it gives. The fixture writes the files anew for each test, and the table rows
 * name an episode, an entry and the results expected. For ordinary episodes the image name is the
 * entry itself, whether or not such a file exists, while in "Extras" the entry lacks its suffix
 * and the folder decides whether there is an image.
 */
#include "viewer/rules/resolve_page.h"

#include "tests/support/scan_test_support.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

using Text = std::optional<QString>;

// As a page number this is beyond any integer type, and the page after it is a 1 followed by forty
// zeros, the name of the "longer" file below. It must stay above the table, which uses it during
// initialisation.
const std::string NINES(40, '9');

// For the texts, no value means that there is nothing to show, while an empty string means a
// companion file that exists and is empty.
struct ResolveCase {
    QString episode;
    std::string entry;
    std::optional<std::string> image;
    Text left;
    Text right;
};

// A numbered page takes its own text on the left and the next page's on the right: "01-09.png"
// reads 1-9.txt and 1-10.txt, not 01-09.txt. Each side stands alone, so "1-3.PNG" has only a right
// text. Other names take one text, named after the entry with its last suffix replaced.
const ResolveCase RESOLVE_CASES[] = {
    {"Orvel 1", "1-1.png", "1-1.png", "p1", "p2"},
    {"Orvel 1", "1-01.png", "1-01.png", "p1", "p2"},
    {"Orvel 1", "01-09.png", "01-09.png", "p9", "p10"},
    {"Orvel 1", "1-3.PNG", "1-3.PNG", std::nullopt, "p4"},
    {"Orvel 1", "１-３.png", "１-３.png", std::nullopt, "p4"},
    {"Orvel 1", "2-" + NINES + ".png", "2-" + NINES + ".png", "long", "longer"},
    {"Orvel 1", "missing-9.png", "missing-9.png", std::nullopt, std::nullopt},
    {"Orvel 1", "cover.png", "cover.png", "cover", std::nullopt},
    {"Orvel 1", "1-1.png.png", "1-1.png.png", "double", std::nullopt},
    {"Orvel 1", "empty.png", "empty.png", "", std::nullopt},
    {"Orvel 1", "\xff.png", "\xff.png", "bytes", std::nullopt},
    {"Extras", "a", "a.png", "a", std::nullopt},
    {"Extras", "notes", std::nullopt, "notes", std::nullopt},
    {"Extras", "pic", "pic.png", std::nullopt, std::nullopt},
    {"Extras", "folder", std::nullopt, std::nullopt, std::nullopt},
    {"Extras", "Photo", std::nullopt, std::nullopt, std::nullopt},  // Photo.PNG on a case-sensitive file system
    {"Extras", ".png", ".png.png", std::nullopt, std::nullopt},
    {"Extras", "\xff", "\xff.png", "bytes", std::nullopt},
    {"extras", "a", "a", "a", std::nullopt},  // only "Extras" itself selects the Extras rules
};

class ResolvePage : public testing::Test {
protected:
    ResolvePage()
    {
        const std::pair<std::string, QByteArray> files[] = {
            {"1-1.txt", "p1"},   {"1-2.txt", "p2"},       {"1-4.txt", "p4"},
            {"1-9.txt", "p9"},   {"1-10.txt", "p10"},     {"01-09.txt", "never shown"},
            {"2-" + NINES + ".txt", "long"},              {"2-1" + std::string(40, '0') + ".txt", "longer"},
            {"cover.txt", "cover"}, {"1-1.png.txt", "double"}, {"empty.txt", ""},
            {"\xff.txt", "bytes"}, {"\xff.png", ""},         {"a.png", ""},          {"a.txt", "a"},
            {"notes.txt", "notes"}, {"pic.png", ""},       {"Photo.PNG", ""},
            {".png.png", ""},
        };
        for (const auto& [name, bytes] : files)
            write_file(dir / name, bytes);
        // A folder with an image's name, which the "folder" row expects not to be taken for an
        // image.
        fs::create_directory(dir / "folder.png");
    }

    TempDir dir;
};

TEST_F(ResolvePage, GivesImageNameAndCompanionTexts)
{
    for (const ResolveCase& c : RESOLVE_CASES) {
        SCOPED_TRACE(c.episode.toStdString() + " / " + c.entry);
        const ResolvedPage page = resolve_page(dir.path(), c.episode, c.entry);
        EXPECT_EQ(page.image_name, c.image);
        EXPECT_EQ(page.left_text, c.left);
        EXPECT_EQ(page.right_text, c.right);
        // A null QString equals an empty one, so the comparisons above cannot tell them apart; an
        // empty file must give a text that is not null.
        EXPECT_FALSE(page.left_text && page.left_text->isNull());
    }
}

TEST_F(ResolvePage, ReadsTextsAfreshAtEveryCall)
{
    // Each call resolves the page again, so an edit or a removal between two calls has to show in
    // the next result.
    const auto left_text = [this] { return resolve_page(dir.path(), "Orvel 1", "1-1.png").left_text; };
    EXPECT_EQ(left_text(), QString("p1"));
    write_file(dir / "1-1.txt", "edited");
    EXPECT_EQ(left_text(), QString("edited"));
    fs::remove(dir / "1-1.txt");
    EXPECT_EQ(left_text(), std::nullopt);
}

}  // namespace
