/*
 * Runs the demo writer against temporary folders and checks what lands on disk: folder names,
 * picture sizes, text encodings, a WAV header, and what a second run changes. The suite calls the
 * writer once, and the fixture's tests then share that folder and the failure value it returned.
 * One test edits a file in the shared folder and relies on its own second run to put it back, so
 * the order of the tests does not matter. The failure and link tests stand outside the fixture and
 * take a fresh directory for each case.
 */
#include "tools/demo_comic.h"

#include "tests/support/test_support.h"

#include <QCryptographicHash>
#include <QImage>
#include <QStringDecoder>
#include <QtEndian>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <vector>

namespace fs = std::filesystem;

namespace {

QImage read_png(const fs::path& path) { return QImage(QString::fromStdString(path.string()), "PNG"); }

// The decoded text itself is not needed: decoding is what sets the decoder's error state, so
// hasError() has to be asked afterwards.
bool valid_utf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

std::vector<std::string> names_in(const fs::path& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    // A directory iterator gives entries in no set order, so they are sorted to be comparable with
    // a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

// Maps each regular file's path, relative to dir, to the hash of its content. Two maps are equal
// only when the same files exist with the same bytes; folders get no entry, so an added empty
// folder would not show.
std::map<std::string, QByteArray> hashes_under(const fs::path& dir)
{
    std::map<std::string, QByteArray> hashes;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.is_regular_file())
            hashes[fs::relative(entry.path(), dir).string()] =
                QCryptographicHash::hash(read_bytes(entry.path()), QCryptographicHash::Sha1);
    return hashes;
}

// The demo is drawn once for the whole suite: drawing it takes a few seconds.
class DemoComicTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // base() goes through dir_, so the directory must exist before the writer is called.
        dir_ = new TempDir;
        failure_ = write_demo_base(base());
    }
    static void TearDownTestSuite()
    {
        delete dir_;
        dir_ = nullptr;
    }
    static fs::path base() { return dir_->path() / "demo"; }

    static inline TempDir* dir_ = nullptr;
    // Empty after a successful run, otherwise the writer's message.
    static inline std::optional<std::string> failure_;
};

TEST_F(DemoComicTest, WritesTheFoldersThatTheViewerLooksFor)
{
    // The streamed part is evaluated only when the assertion fails, so failure_ is dereferenced
    // only when it holds a message.
    ASSERT_FALSE(failure_) << *failure_;
    EXPECT_EQ(names_in(base()), (std::vector<std::string>{"Extras", "Intro", "Orvel 1", "Orvel 2", "Orvel 3"}));
}

TEST_F(DemoComicTest, EveryEpisodeHoldsSeveralSpreadsOfTwoPages)
{
    // Accepts names whose second number ends in an odd digit: "2-5.png" matches, while "3-2.png",
    // "cover.png" and the companion texts do not.
    const std::regex spread_name(R"((\d+)-(\d*[13579])\.png)");
    for (const char* episode : {"Orvel 1", "Orvel 2", "Orvel 3"}) {
        int spreads = 0;
        for (const std::string& name : names_in(base() / episode)) {
            if (!std::regex_match(name, spread_name))
                continue;
            ++spreads;
            const QImage image = read_png(base() / episode / name);
            // A spread is two pages side by side: 2 × 1200 wide, with the 1700 height of the
            // single pages checked below.
            EXPECT_EQ(image.size(), QSize(2400, 1700)) << episode << "/" << name;
        }
        EXPECT_GE(spreads, 4) << episode;
        EXPECT_LE(spreads, 6) << episode;
    }
}

TEST_F(DemoComicTest, SinglePicturesDecodeWithTheirSizes)
{
    struct Case {
        const char* path;
        QSize size;
    };
    const Case cases[] = {
        {"Orvel 2/cover.png", {1200, 1700}},
        {"Orvel 3/3-2.png", {1200, 1700}},
        {"Extras/character-sheet.png", {1600, 1000}},
        {"Extras/map.png", {1400, 1000}},
        {"Extras/palette.png", {1200, 640}},
    };
    // A picture that is missing or cannot be decoded gives a null image of size 0 × 0, so this one
    // comparison covers that too.
    for (const Case& c : cases)
        EXPECT_EQ(read_png(base() / c.path).size(), c.size) << c.path;
}

TEST_F(DemoComicTest, ModelSheetIsTransparentAroundTheFigures)
{
    const QImage sheet = read_png(base() / "Extras/character-sheet.png");
    ASSERT_TRUE(sheet.hasAlphaChannel());
    EXPECT_EQ(qAlpha(sheet.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(sheet.pixel(230, 600)), 255);
}

TEST_F(DemoComicTest, CompanionTextsComeInTheirEncodings)
{
    struct Case {
        const char* path;
        bool utf8;
        bool crlf;
        const char* contains;
    };
    // In 1-7.txt the accented letters are single bytes. 0xE9 followed by a space is not a valid
    // UTF-8 sequence, which is why that text must fail the UTF-8 check.
    const Case cases[] = {
        {"Orvel 1/1-1.txt", true, false, "\xe2\x80\x9c"},  // “ in UTF-8
        {"Orvel 1/1-7.txt", false, false, "Caf\xe9 \xe0 la cr\xe8me"},
        {"Orvel 1/1-9.txt", true, true, "dew.\r\n"},
        {"Orvel 2/cover.txt", true, false, "cover"},
        {"Extras/notes.txt", true, false, "no picture"},
    };
    for (const Case& c : cases) {
        const QByteArray bytes = read_bytes(base() / c.path);
        EXPECT_EQ(valid_utf8(bytes), c.utf8) << c.path;
        // Compared in both directions: a text marked without CRLF must not hold even one such line
        // end.
        EXPECT_EQ(bytes.contains("\r\n"), c.crlf) << c.path;
        EXPECT_TRUE(bytes.contains(c.contains)) << c.path;
    }
    EXPECT_FALSE(fs::exists(base() / "Extras/notes.png"));
    EXPECT_GT(read_bytes(base() / "Orvel 2/2-5.txt").count('\n'), 40);
}

TEST_F(DemoComicTest, IntroFramesSortIntoPlayOrder)
{
    std::vector<std::string> frames;
    for (const std::string& name : names_in(base() / "Intro"))
        if (name.ends_with(".png"))
            frames.push_back(name);
    ASSERT_EQ(frames.size(), 90u);
    // The sorted names must carry the numbers 0 to 89 in order. Equal name lengths make this hold
    // through zero padding; without it "10" would sort before "2". stoul stops at the first
    // character after the digits, so the extension does no harm.
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i].size(), frames[0].size()) << frames[i];
        EXPECT_EQ(std::stoul(frames[i].substr(frames[i].find_first_of("0123456789"))), i) << frames[i];
    }
    for (const std::string& name : {frames.front(), frames.back()})
        EXPECT_EQ(read_png(base() / "Intro" / name).size(), QSize(320, 180)) << name;
}

TEST_F(DemoComicTest, JingleIsThreeSecondsOfMonoSixteenBitPcm)
{
    const QByteArray wav = read_bytes(base() / "Intro/jingle.wav");
    // The reads below reach up to byte 43, so a shorter file must stop the test here.
    ASSERT_GE(wav.size(), 44);
    auto u16 = [&](int at) { return qFromLittleEndian<quint16>(wav.constData() + at); };
    auto u32 = [&](int at) { return qFromLittleEndian<quint32>(wav.constData() + at); };
    EXPECT_EQ(wav.mid(0, 4), "RIFF");
    // The RIFF size leaves out the first 8 bytes, the tag and the size field itself.
    EXPECT_EQ(u32(4), static_cast<quint32>(wav.size() - 8));
    EXPECT_EQ(wav.mid(8, 8), "WAVEfmt ");
    EXPECT_EQ(u32(16), 16u);
    EXPECT_EQ(u16(20), 1);  // PCM
    EXPECT_EQ(u16(22), 1);  // mono
    EXPECT_EQ(u32(24), 22050u);
    // Bytes per second: 22050 samples of 2 bytes each, 44100.
    EXPECT_EQ(u32(28), 22050u * 2);
    EXPECT_EQ(u16(32), 2);
    EXPECT_EQ(u16(34), 16);
    EXPECT_EQ(wav.mid(36, 4), "data");
    EXPECT_EQ(u32(40), static_cast<quint32>(wav.size() - 44));
    // Three seconds take 22050 × 2 × 3 = 132300 bytes of samples, so the whole file is 132344
    // bytes long and the RIFF size is 132336.
    EXPECT_EQ(u32(40), 22050u * 2 * 3);
}

TEST_F(DemoComicTest, SecondRunRestoresItsOwnFilesAndKeepsForeignOnes)
{
    const auto before = hashes_under(base());
    write_file(base() / "Orvel 1/1-1.txt", "edited");
    write_file(base() / "Orvel 1/mine.txt", "keep me");
    ASSERT_FALSE(write_demo_base(base()));
    auto after = hashes_under(base());
    // erase() returns 1 only if the foreign file is still there. Taking it out of the map leaves
    // the demo's own files, which must match the first run byte for byte.
    EXPECT_EQ(after.erase("Orvel 1/mine.txt"), 1u);
    EXPECT_TRUE(after == before);
}

TEST(DemoComicFailure, ReportsWhatCouldNotBeWritten)
{
    struct Case {
        const char* blocker;  // a regular file, or a folder when it ends in '/'
        const char* out_dir;
        const char* message;
    };
    // Both obstacles work by file type and not by permissions, so they also stop root. In the
    // first case a regular file stands where a parent folder is needed; in the second a folder
    // occupies the name of a picture.
    const Case cases[] = {
        {"file", "file/demo", "cannot create directory"},
        {"demo/Orvel 1/1-1.png/", "demo", "cannot write file"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string blocker = c.blocker;
        // create_directories also makes the parents, here demo and Orvel 1, so the writer gets
        // past its folders and fails at the picture.
        if (blocker.ends_with('/'))
            fs::create_directories(dir / blocker);
        else
            write_file(dir / blocker, "x");
        const auto failure = write_demo_base(dir / c.out_dir);
        ASSERT_TRUE(failure) << c.blocker;
        EXPECT_NE(failure->find(c.message), std::string::npos) << *failure;
    }
}

TEST(DemoViewerLink, ReplacesOnlyAnEarlierLink)
{
    enum class Before { nothing, old_link, regular_file };
    struct Case {
        Before before;
        bool viewer_exists;
        bool succeeds;
    };
    const Case cases[] = {
        {Before::nothing, true, true},
        {Before::old_link, true, true},
        {Before::regular_file, true, false},
        {Before::nothing, false, false},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const fs::path viewer = dir / "viewer-binary";
        const fs::path link = dir / VIEWER_LINK_NAME;
        if (c.viewer_exists)
            write_file(viewer, "#!");
        // The target "elsewhere" does not exist, so the old link dangles. fs::exists() follows
        // links and would report nothing there, yet the link must still be replaced.
        if (c.before == Before::old_link)
            fs::create_symlink(dir / "elsewhere", link);
        if (c.before == Before::regular_file)
            write_file(link, "precious");

        const auto failure = link_viewer(dir.path(), viewer);
        EXPECT_EQ(!failure, c.succeeds) << failure.value_or("");
        if (c.succeeds) {
            // read_symlink throws on anything but a link, so this has to hold first.
            ASSERT_TRUE(fs::is_symlink(link));
            EXPECT_EQ(fs::read_symlink(link), viewer);
        }
        if (c.before == Before::regular_file) {
            EXPECT_EQ(read_bytes(link), "precious");
        }
    }
}

} // namespace
