/*
 * Builds the Debian package once for the suite, unpacks it into a temporary folder and checks the
 * result with outside tools and by running the viewer from it. SetUpTestSuite fills the shared
 * folder, package path and failure text; SetUp stops a test while that text is not empty, so test
 * bodies can rely on an unpacked tree. The tests only read that tree, so they do not depend on
 * each other's order. The last one compares listings taken before and after a run of the viewer on
 * a virtual display.
 */
#include "tests/e2e/e2e_support.h"
#include "tests/support/test_support.h"

#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>

#include <iostream>
#include <set>

namespace fs = std::filesystem;

namespace {

// Kept relative so that they can be joined to root(): an absolute right-hand side of / would
// replace the left one and lead to the machine's own /usr.
const fs::path kProgramDir = "usr/lib/tarnwhistle-orvel-viewer";
const fs::path kLauncher = "usr/bin/tarnwhistle-orvel-viewer";
const std::string kAppId = TNWL_APP_ID;

QString q(const fs::path& path) { return QString::fromStdString(path.string()); }

struct ToolRun {
    int exit_code = -1;
    QString output;  // standard output and standard error together
};

ToolRun run_tool(const QString& program, const QStringList& args, const fs::path& working_dir = {})
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (!working_dir.empty())
        process.setWorkingDirectory(q(working_dir));
    process.start(program, args);
    // The limit of ten minutes holds for each tool, cpack included; false also covers a program
    // that could not be started. Both give -1, as a crash does, with a message in place of the
    // output.
    if (!process.waitForFinished(600000)) {
        process.kill();
        process.waitForFinished(5000);
        return {-1, program + QStringLiteral(" did not finish")};
    }
    const int code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return {code, QString::fromUtf8(process.readAll())};
}

fs::path first_deb_in(const fs::path& dir)
{
    // With an error code, a missing folder gives an empty iteration instead of an exception, and
    // so an empty path.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (entry.path().extension() == ".deb")
            return entry.path();
    return {};
}

// Every entry under dir with its kind and size; links are listed, not followed.
std::set<std::string> listing(const fs::path& dir)
{
    // A sorted set makes two listings comparable whatever order the file system gives. A change
    // that keeps a file's size does not show.
    std::set<std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        const fs::file_status status = entry.symlink_status();
        std::string line = fs::relative(entry.path(), dir).string();
        if (fs::is_symlink(status))
            line += " -> " + fs::read_symlink(entry.path()).string();
        else if (fs::is_regular_file(status))
            line += " " + std::to_string(entry.file_size());
        entries.insert(line);
    }
    return entries;
}

bool wait_for_match(ViewerRun& run, const QRegularExpression& pattern, int timeout_ms)
{
    QElapsedTimer clock;
    clock.start();
    do {
        for (const QString& line : run.lines())
            if (pattern.match(line).hasMatch())
                return true;
        QThread::msleep(50);
    } while (clock.elapsed() < timeout_ms);
    return false;
}

// The package is built once for the suite by cpack from this build folder into a temporary folder,
// and unpacked there with dpkg-deb: nothing is installed into the machine.
class PackageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir_ = new TempDir;
        const ToolRun built = run_tool(QStringLiteral(TNWL_CPACK),
                                       {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("-B"), q(*dir_ / "out")},
                                       TNWL_BUILD_DIR);
        // The build's output stands as the failure text until unpacking succeeds and clears it, so
        // the early return below leaves the tests stopped with the reason.
        failure_ = built.output;
        deb_ = first_deb_in(*dir_ / "out");
        if (built.exit_code != 0 || deb_.empty())
            return;
        const ToolRun unpacked = run_tool(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), q(deb_), q(root())});
        failure_ = unpacked.exit_code == 0 ? QString() : unpacked.output;
    }
    static void TearDownTestSuite()
    {
        delete dir_;
        dir_ = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(failure_.isEmpty()) << failure_.toStdString(); }

    static fs::path root() { return *dir_ / "root"; }
    static QString control_field(const QString& name)
    {
        return run_tool(QStringLiteral("dpkg-deb"), {QStringLiteral("--field"), q(deb_), name}).output.trimmed();
    }

    static inline TempDir* dir_ = nullptr;
    static inline fs::path deb_;
    static inline QString failure_;
};

TEST_F(PackageTest, PassesDebiansChecks)
{
    const struct {
        QString program;
        QStringList args;
    } checks[] = {
        {QStringLiteral("desktop-file-validate"), {q(root() / "usr/share/applications" / (kAppId + ".desktop"))}},
        {QStringLiteral("appstreamcli"),
         {QStringLiteral("validate"), QStringLiteral("--no-net"), q(root() / "usr/share/metainfo" / (kAppId + ".metainfo.xml"))}},
        {QStringLiteral("lintian"),
         {QStringLiteral("--allow-root"), QStringLiteral("--fail-on"), QStringLiteral("error"),
          QStringLiteral("--display-info"), q(deb_)}},
    };
    for (const auto& check : checks) {
        const ToolRun run = run_tool(check.program, check.args);
        // Warnings and notes pass; they are shown so that they can be read and mended.
        std::cout << check.program.toStdString() << ":\n" << run.output.toStdString() << '\n';
        EXPECT_EQ(run.exit_code, 0) << check.program.toStdString();
    }
}

TEST_F(PackageTest, ControlFieldsDescribeThePackage)
{
    const struct {
        const char* field;
        const char* contains;
    } cases[] = {
        {"Package", "tarnwhistle-orvel-viewer"},
        {"Version", TNWL_DEB_VERSION},
        {"Section", "graphics"},
        {"Priority", "optional"},
        {"Maintainer", "Tarnwhistle Orvel Viewer maintainers <"},
        {"Description", "desktop viewer for the comic Tarnwhistle Orvel\n"},
        // Found by dpkg-shlibdeps in the program's own links.
        {"Depends", "libqt6widgets6"},
        {"Depends", "libisal2"},
        // Loaded at run time only, so listed by hand.
        {"Depends", "fonts-open-sans"},
        {"Depends", "fonts-inconsolata"},
        {"Depends", "qt6-qpa-plugins"},
    };
    // Only a part of each value is compared, so a dependency may carry a version bound.
    // control_field trims the end, so the newline in the Description case is found only if a
    // longer text follows the first line.
    for (const auto& c : cases)
        EXPECT_TRUE(control_field(QString::fromLatin1(c.field)).contains(QString::fromUtf8(c.contains)))
            << c.field << " lacks " << c.contains;
}

TEST_F(PackageTest, BundleLiesUnderUsrLibWithRelativeLinks)
{
    // read_symlink gives the stored target without resolving it. From usr/bin, ../lib leads to
    // usr/lib, and from the program folder ../../share leads to usr/share, so the links hold under
    // the temporary root as well as under /. An absolute target would lead out of the unpacked
    // tree.
    EXPECT_EQ(fs::read_symlink(root() / kLauncher), "../lib/tarnwhistle-orvel-viewer/tarnwhistle-orvel-viewer");
    EXPECT_EQ(fs::read_symlink(root() / kProgramDir / "resources"), "../../share/tarnwhistle-orvel-viewer");
    EXPECT_TRUE(fs::is_regular_file(root() / kProgramDir / "tarnwhistle-bundle"));
    // This path goes through the resources link, so it also shows that the link resolves.
    EXPECT_TRUE(fs::is_regular_file(root() / kProgramDir / "resources/Orvel 1/1-1.png"));
    EXPECT_TRUE(fs::is_directory(root() / "usr/share/tarnwhistle-orvel-viewer/Intro"));
}

TEST_F(PackageTest, ProgramIsStripped)
{
    const ToolRun sections = run_tool(QStringLiteral("readelf"), {QStringLiteral("--section-headers"), QStringLiteral("--wide"),
                                                                  q(root() / kProgramDir / "tarnwhistle-orvel-viewer")});
    // Asserted first, since the output of a failed readelf would lack the section names too and
    // pass the checks below.
    ASSERT_EQ(sections.exit_code, 0) << sections.output.toStdString();
    for (const char* section : {".symtab", ".debug_info", ".comment"})
        EXPECT_FALSE(sections.output.contains(QString::fromLatin1(section))) << section;
}

TEST_F(PackageTest, IconsComeAtEachSizeOfTheHicolorTheme)
{
    for (int size : {TNWL_ICON_SIZES}) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        // A missing or unreadable file gives a null image of size 0 × 0, which fails the size
        // check.
        const QImage icon(q(root() / "usr/share/icons/hicolor" / folder / "apps" / (kAppId + ".png")));
        EXPECT_EQ(icon.size(), QSize(size, size)) << folder;
        EXPECT_TRUE(icon.hasAlphaChannel()) << folder;
    }
}

// gzip -9n: no file name (flag 0x08), no time stamp, and the marker of the best compression (2).
TEST_F(PackageTest, DocumentsAreGzippedWithoutNameOrTime)
{
    for (const char* path : {"usr/share/doc/tarnwhistle-orvel-viewer/changelog.Debian.gz",
                             "usr/share/man/man1/tarnwhistle-orvel-viewer.1.gz"}) {
        const QByteArray bytes = read_bytes(root() / path);
        // The fixed gzip header fills bytes 0 to 9, with the flags in byte 3, the time in 4 to 7
        // and the compression hint in 8. This check keeps those indexes in range.
        ASSERT_GT(bytes.size(), 10) << path;
        EXPECT_EQ(bytes.left(2), QByteArray("\x1f\x8b")) << path;
        EXPECT_EQ(bytes[3] & 0x08, 0) << path;
        EXPECT_EQ(bytes.mid(4, 4), QByteArray(4, '\0')) << path;
        EXPECT_EQ(bytes[8], 2) << path;
    }
    EXPECT_TRUE(fs::is_regular_file(root() / "usr/share/doc/tarnwhistle-orvel-viewer/copyright"));
}

// Started through the unpacked /usr/bin link, the program finds its bundle through the real
// executable, reads the comic through the resources link, and writes nowhere.
TEST_F(PackageTest, RunsFromTheUnpackedTreeAndCreatesNothing)
{
    TempDir working;
    const std::set<std::string> tree_before = listing(root()), working_before = listing(working.path());
    {
        // The scope ends the viewer and then the display, in reverse order of declaration, before
        // the listings are taken again, so that files written on the way out are counted.
        VirtualDisplay display;
        ViewerRun run(display, root() / kLauncher, working.path());
        // Only the root is made canonical: the program reports a path found through its real
        // executable, so links in the temporary folder's own path are resolved, while resources
        // stays in it as a link.
        const fs::path intro = fs::canonical(root()) / kProgramDir / "resources/Intro";
        ASSERT_TRUE(run.wait_for_line(QStringLiteral("[Init] Starting intro from folder: ") + q(intro), 20000))
            << run.lines().join(u'\n').toStdString();
        ASSERT_TRUE(run.wait_for_line(QStringLiteral("[Init] Intro finished, showing menu."), 20000));
        const std::optional<QString> window = display.wait_for_window(QStringLiteral("Tarnwhistle Orvel Viewer"), 20000);
        ASSERT_TRUE(window);
        display.press_keys(*window, {QStringLiteral("space")});
        // The page count depends on the comic, so a pattern is used: "with 12 pages." matches and
        // "with 0 pages." does not.
        EXPECT_TRUE(wait_for_match(run, QRegularExpression(QStringLiteral(R"(^\[Open\] Opened Orvel 1 with [1-9]\d* pages\.$)")),
                                   20000))
            << run.lines().join(u'\n').toStdString();
        EXPECT_FALSE(display.wait_for_window(QStringLiteral("Folders created"), 500));
        display.request_close(*window);
        // A crash would give -1 and a missed deadline no value, so both differ from 0. The lines
        // are checked after this, when output printed on closing has been collected.
        EXPECT_EQ(run.wait_for_exit(10000), std::optional<int>(0)) << run.standard_error().toStdString();
        EXPECT_FALSE(run.lines().join(u'\n').contains(QStringLiteral("created"), Qt::CaseInsensitive));
    }
    EXPECT_EQ(listing(root()), tree_before);
    EXPECT_EQ(listing(working.path()), working_before);
}

}  // namespace
