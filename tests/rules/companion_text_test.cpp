/*
 * Checks how the bytes of a text file become a QString. load_text_file reads a file up to
 * TEXT_READ_LIMIT and gives none for what it cannot read; decode_companion_text, called directly,
 * takes the bytes and whether they were cut short; TextMemo must give what load_text_file gives,
 * while sharing the text of an unchanged file. The cases run on real files, links and FIFOs in a
 * temporary folder.
 */
#include "viewer/rules/companion_text.h"
#include "viewer/rules/text_memo.h"

#include "tests/support/scan_test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Unlike QString::fromUtf16, keeps a leading U+FEFF.
QString text(const char16_t* utf16, qsizetype size = -1)
{
    // The length is measured up to the first NUL, so a text with a NUL inside must pass its size.
    return QStringView(utf16, size < 0 ? std::char_traits<char16_t>::length(utf16) : size).toString();
}

struct BytesCase {
    const char* what;
    // A plain literal ends at its first NUL here too, so bytes with a NUL inside are built with
    // their count.
    QByteArray bytes;
    QString text;
};

// UTF-16 needs a byte-order mark and valid, whole units after it; otherwise the bytes are UTF-8 if
// all of them are valid, else all Latin-1. So FF FE 68 00 69, with an odd byte over, comes out as
// five Latin-1 characters, and one stray E9 turns an earlier C3 A9 into two. The mark is dropped
// from UTF-16 and kept from UTF-8. CR LF becomes one LF and a lone CR another, so CR CR LF gives
// two.
const BytesCase BYTES_CASES[] = {
    {"UTF-8", "h\xc3\xa9llo \xf0\x9d\x9f\x8e", text(u"héllo 𝟎")},
    {"UTF-8 with BOM", "\xef\xbb\xbfhi", text(u"\ufeffhi")},
    {"Latin-1", "caf\xe9", text(u"café")},
    {"UTF-16 LE with BOM", QByteArray("\xff\xfeh\0\xe9\0\r\0\n\0", 10), text(u"hé\n")},
    {"UTF-16 BE with BOM", QByteArray("\xfe\xff\0h\xd8\x35\xdf\xce\0\r", 10), text(u"h𝟎\n")},
    {"UTF-16 BOM alone", "\xff\xfe", text(u"")},
    {"UTF-16 LE, odd byte count", QByteArray("\xff\xfeh\0i", 5), text(u"\u00ff\u00feh\0i", 5)},
    {"UTF-16 LE, lone surrogate", QByteArray("\xff\xfe\x00\xd8h\0", 6), text(u"\u00ff\u00fe\0\u00d8h\0", 6)},
    {"UTF-16 without BOM", QByteArray("h\0i\0", 4), text(u"h\0i\0", 4)},
    {"FF FE then valid UTF-8 of odd length", "\xff\xfe\xc3", text(u"\u00ff\u00fe\u00c3")},
    {"one stray E9 in UTF-8", "\xc3\xa9t\xe9", text(u"Ã©té")},
    {"overlong form", "\xc0\xaf", text(u"À¯")},
    {"encoded surrogate", "\xed\xa0\x80", text(u"í\u00a0\u0080")},
    {"cut-off sequence at the end", "a\xe2\x82", text(u"aâ\u0082")},
    {"CR LF", "a\r\nb\r\n", text(u"a\nb\n")},
    {"lone CR", "a\rb\r", text(u"a\nb\n")},
    {"CR before CR LF", "\r\r\n", text(u"\n\n")},
    {"CR LF in Latin-1", "\xe9\r\n", text(u"é\n")},
    {"zero bytes", "", text(u"")},
    {"a lone line end", "\n", text(u"\n")},
    {"NUL inside", QByteArray("a\0b", 3), text(u"a\0b", 3)},
};

TEST(LoadTextFile, DecodesWholeFileAsUtf8ElseLatin1WithLfLineEnds)
{
    TempDir dir;
    for (const BytesCase& c : BYTES_CASES) {
        SCOPED_TRACE(c.what);
        write_file(dir / "t.txt", c.bytes);
        const std::optional<QString> loaded = load_text_file(dir.path(), "t.txt");
        ASSERT_TRUE(loaded.has_value());
        EXPECT_EQ(*loaded, c.text);
        // A null QString equals an empty one, so the comparison above cannot tell them apart.
        EXPECT_FALSE(loaded->isNull()) << "an empty file gives the empty text, not a null one";
    }
}

TEST(LoadTextFile, FollowsLinksAndKeepsNamesAsBytes)
{
    TempDir dir;
    write_file(dir / "real.txt", "real");
    fs::create_symlink("real.txt", dir / "link.txt");
    // E9 alone is not valid UTF-8: a name decoded and encoded again on the way could miss this
    // file.
    write_file(dir / "caf\xe9.txt", "bytes");
    EXPECT_EQ(load_text_file(dir.path(), "link.txt"), QString("real"));
    EXPECT_EQ(load_text_file(dir.path(), "caf\xe9.txt"), QString("bytes"));
}

TEST(LoadTextFile, GivesNoneForWhatIsNotAReadableRegularFile)
{
    TempDir dir;
    fs::create_directory(dir / "folder.txt");
    fs::create_symlink("nowhere.txt", dir / "broken.txt");
    fs::create_directory_symlink("folder.txt", dir / "to-folder.txt");
    ASSERT_EQ(mkfifo((dir / "fifo.txt").c_str(), 0600), 0);  // opening it would block
    write_file(dir / "plain", "x");
    // Failures at each stage: nothing there, the wrong kind of file, a parent that is missing or
    // is a plain file, and a name of 304 bytes where Linux file systems commonly allow 255.
    const std::pair<fs::path, std::string> cases[] = {
        {dir.path(), "missing.txt"}, {dir.path(), "folder.txt"},   {dir.path(), "broken.txt"},
        {dir.path(), "to-folder.txt"}, {dir.path(), "fifo.txt"},   {dir / "missing", "a.txt"},
        {dir / "plain", "a.txt"},  {dir.path(), std::string(300, 'x') + ".txt"},  // stat fails
        {"/proc/self", "mem"},  // a regular file whose reading fails
        {"/dev", "stdin"},      // a link to what would block
    };
    for (const auto& [folder, name] : cases) {
        SCOPED_TRACE(folder / name);
        EXPECT_EQ(load_text_file(folder, name), std::nullopt);
    }
}

QString cut(const QString& text)
{
    return text + TEXT_CUT_NOTICE;
}

TEST(DecodeCompanionText, ACutTextEndsWithTheNoticeAndNeverWithHalfACharacter)
{
    // An unfinished last character is dropped before the encoding is chosen, so one split by the
    // cut does not turn valid UTF-8 into Latin-1. Where an earlier byte is invalid the text is
    // Latin-1, in which the final C3 is a whole character and stays. FF FE 68 00 69 is UTF-16
    // here, though uncut it was Latin-1, because the odd byte is explained by the cut.
    const BytesCase cases[] = {
        {"ASCII", "abc", cut(text(u"abc"))},
        {"two-byte character split", "h\xc3\xa9\xc3", cut(text(u"hé"))},
        {"three-byte character split after two", "a\xe2\x82", cut(text(u"a"))},
        {"four-byte character split after three", "a\xf0\x9d\x9f", cut(text(u"a"))},
        {"last character whole", "a\xf0\x9d\x9f\x8e", cut(text(u"a𝟎"))},
        {"invalid before the cut", "\xe9" "a\xc3", cut(text(u"éaÃ"))},
        {"stray continuation bytes at the end", "a\x80\x80\x80\x80", cut(text(u"a\u0080\u0080\u0080\u0080"))},
        {"CR LF", "a\r\nb\r", cut(text(u"a\nb\n"))},
        {"nothing", "", cut(text(u""))},
        {"UTF-16 split within a unit", QByteArray("\xff\xfeh\0i", 5), cut(text(u"h"))},
        {"UTF-16 split within a pair", QByteArray("\xfe\xff\0h\xd8\x35", 6), cut(text(u"h"))},
    };
    for (const BytesCase& c : cases)
        EXPECT_EQ(decode_companion_text(c.bytes, true), c.text) << c.what;
}

TEST(LoadTextFile, ReadsNoFurtherThanTheLimitAndSaysSo)
{
    TempDir dir;
    // One byte short of the limit: with the b a file fills it exactly and is not cut, while in the
    // other the limit falls between C3 and A9, so that character goes entirely.
    const QByteArray filler(TEXT_READ_LIMIT - 1, 'a');
    write_file(dir / "fits.txt", filler + 'b');
    write_file(dir / "split.txt", filler + "\xc3\xa9 and more");
    const QString kept = QString::fromLatin1(filler);
    EXPECT_EQ(load_text_file(dir.path(), "fits.txt"), kept + u'b');
    EXPECT_EQ(load_text_file(dir.path(), "split.txt"), cut(kept));
}

TEST(TextMemo, GivesWhatLoadTextFileGivesAndReadsAgainOnlyAfterAChange)
{
    TempDir dir;
    TextMemo memo;
    write_file(dir / "1-1.txt", "first");
    const std::optional<QString> first = memo.load(dir.path(), "1-1.txt");
    ASSERT_EQ(first, QString("first"));
    const std::optional<QString> again = memo.load(dir.path(), "1-1.txt");
    ASSERT_TRUE(again);
    // The first text is still held, so its address cannot have been reused: equal addresses mean
    // shared data.
    EXPECT_EQ(again->constData(), first->constData()) << "the same text, not read and decoded again";

    write_file(dir / "new.txt", "again");
    // Both texts have five bytes, so the size alone would not show the change.
    fs::rename(dir / "new.txt", dir / "1-1.txt");
    EXPECT_EQ(memo.load(dir.path(), "1-1.txt"), QString("again")) << "replaced with a file of the same size";
    write_file(dir / "1-1.txt", "edited");
    EXPECT_EQ(memo.load(dir.path(), "1-1.txt"), QString("edited"));
    fs::remove(dir / "1-1.txt");
    EXPECT_EQ(memo.load(dir.path(), "1-1.txt"), std::nullopt);
    // The name is back but is no regular file: neither the remembered text nor a blocking open is
    // acceptable.
    ASSERT_EQ(mkfifo((dir / "1-1.txt").c_str(), 0600), 0);
    EXPECT_EQ(memo.load(dir.path(), "1-1.txt"), std::nullopt);
}

}  // namespace
