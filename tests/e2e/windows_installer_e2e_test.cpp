// The Windows installer under Wine, in a fresh prefix of its own: a silent install, what it put
// down, the installed program's resources and a start of it, and a silent uninstall that leaves
// nothing. Run only by scripts/windows-tests.sh, which names Wine, its server, the installer and the
// zip in TNWL_WINE, TNWL_WINESERVER, TNWL_WINDOWS_INSTALLER and TNWL_WINDOWS_BUNDLE.
#include "tests/e2e/pe_resources.h"
#include "tests/e2e/wine_support.h"
#include "tools/orvel_icon.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <map>
#include <optional>

namespace fs = std::filesystem;

namespace {

const QString kInstallDir = QStringLiteral("C:\\Program Files\\Tarnwhistle Orvel Viewer");
const QString kProgram = kInstallDir + QStringLiteral("\\tarnwhistle-orvel-viewer.exe");
const QString kUninstallKey = QStringLiteral("HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\TarnwhistleOrvelViewer");
const fs::path kShortcut = "ProgramData/Microsoft/Windows/Start Menu/Programs/Tarnwhistle Orvel.lnk";
constexpr std::uint16_t kIcon = 3, kIconGroup = 14, kVersion = 16, kManifest = 24;
// A bit of the flags at byte 0x14 of a shortcut's header. It lies in the lowest byte of that
// little-endian field, so testing the one byte is enough.
constexpr std::uint32_t kLinkHasIconLocation = 0x40;

// Every file below `dir` with its size, by its path relative to `dir`.
std::map<std::string, std::uintmax_t> files_below(const fs::path& dir)
{
    std::map<std::string, std::uintmax_t> files;
    // The map orders by path, so two folders compare equal whatever order the iterator gives.
    // Folders themselves are not entries, so an empty one goes unnoticed.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir)) {
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), dir).generic_string()] = entry.file_size();
    }
    return files;
}

QByteArray utf16(const QString& text)
{
    // size() counts 16-bit units, so the bytes are twice that, without a terminator: five letters
    // give ten bytes. The constructor copies them, so the result may outlive the text.
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

// Whether a picture holds more than one colour, as a drawn menu does.
bool shows_something(const QImage& picture)
{
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.pixel(x, y) != picture.pixel(0, 0))
                return true;
        }
    }
    return false;
}

// The first picture of a window's icon as a window manager and its taskbar get it from Wine.
QImage window_icon(const VirtualDisplay& display, const QString& window)
{
    // xprop prints the name, an equals sign and then numbers with commas between them: width,
    // height and one ARGB value per pixel, row by row. Without the property there is no equals
    // sign, the width reads as 0 and a null image comes back.
    const QStringList values = display
                                   .run_tool(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("-notype"),
                                                                       QStringLiteral("32c"), QStringLiteral("_NET_WM_ICON")})
                                   .section(u'=', 1)
                                   .split(u',');
    const int width = values.value(0).trimmed().toInt(), height = values.value(1).trimmed().toInt();
    // A 32 by 32 picture needs 2 + 1024 = 1026 values. More may follow, for further sizes, and are
    // ignored; with fewer the loop would read past the end of the list.
    if (width <= 0 || height <= 0 || values.size() < 2 + width * height)
        return {};
    QImage icon(width, height, QImage::Format_ARGB32);
    for (int i = 0; i < width * height; ++i)
        icon.setPixel(i % width, i / width, values[2 + i].trimmed().toUInt());
    return icon;
}

class WindowsInstaller : public ::testing::Test {
protected:
    void SetUp() override
    {
        const fs::path zip = from_environment("TNWL_WINDOWS_BUNDLE");
        ASSERT_FALSE(installer_.empty() || zip.empty() || from_environment("TNWL_WINESERVER").empty())
            << "TNWL_WINE, TNWL_WINESERVER, TNWL_WINDOWS_INSTALLER and TNWL_WINDOWS_BUNDLE name Wine and the packages";
        bundle_ = unpack_zip(zip, unpacked_.path());
        ASSERT_FALSE(bundle_.empty()) << "the zip unpacks into a folder";
    }

    fs::path installed() const { return prefix_.drive_c() / "Program Files" / "Tarnwhistle Orvel Viewer"; }

    void check_what_was_put_down() const
    {
        // The uninstaller's size comes from the installed copy itself, so only its presence is
        // tested. Comparing the maps catches missing files, extra files and changed sizes, but not
        // other contents of the same size.
        std::map<std::string, std::uintmax_t> expected = files_below(bundle_);
        expected["uninstall.exe"] = fs::file_size(installed() / "uninstall.exe");
        EXPECT_EQ(files_below(installed()), expected) << "the zip's files and the uninstaller";

        const QByteArray shortcut = read_bytes(prefix_.drive_c() / kShortcut);
        // 0x4c bytes is the fixed header of a shell link. The assertion also keeps the read at
        // 0x14 below inside the data.
        ASSERT_GT(shortcut.size(), 0x4c) << "the Start-menu shortcut";
        EXPECT_TRUE(shortcut.contains(kProgram.toUtf8()) || shortcut.contains(utf16(kProgram))) << "it starts the program";
        // The path alone could be the target's, so the flag must also say that the link holds an
        // icon location.
        EXPECT_TRUE(shortcut.contains(utf16(kProgram)) && (shortcut[0x14] & kLinkHasIconLocation) != 0)
            << "its icon is the program's";

        const std::optional<QMap<QString, QString>> entry = prefix_.registry_values(kUninstallKey);
        ASSERT_TRUE(entry) << "the uninstall entry";
        const std::map<QString, QString> expected_values = {
            {QStringLiteral("DisplayName"), QStringLiteral("Tarnwhistle Orvel Viewer")},
            {QStringLiteral("DisplayVersion"), QStringLiteral(TNWL_VERSION)},
            {QStringLiteral("Publisher"), QStringLiteral("The Tarnwhistle Orvel Viewer authors")},
            {QStringLiteral("DisplayIcon"), kProgram + QStringLiteral(",0")},
            {QStringLiteral("UninstallString"), u'"' + kInstallDir + QStringLiteral("\\uninstall.exe\"")},
        };
        for (const auto& [name, value] : expected_values)
            EXPECT_EQ(entry->value(name), value) << name.toStdString();
        std::uintmax_t bytes = 0;
        for (const auto& [file, size] : expected)
            bytes += size;
        // reg prints a DWORD in hexadecimal, hence base 16: 0xc800 is 51200 KiB, or 50 MiB. For
        // that size the tolerance is 2 percent and 16 KiB more, 1040 KiB in all.
        const double kib = entry->value(QStringLiteral("EstimatedSize")).toUInt(nullptr, 16);
        EXPECT_NEAR(kib, bytes / 1024.0, bytes / 1024.0 * 0.02 + 16) << "EstimatedSize in KiB";
    }

    void check_resources() const
    {
        const std::vector<PeResource> resources = pe_resources(read_bytes(installed() / "tarnwhistle-orvel-viewer.exe"));
        std::vector<int> sizes;
        std::uint16_t largest = 0;
        // The group only lists the pictures; each lies in an icon resource of its own, under the
        // id given here. The id of the 256 pixel entry is kept to fetch that picture below.
        for (const IconGroupEntry& entry : icon_group_entries(pe_resource(resources, kIconGroup, QStringLiteral("IDI_ICON1")))) {
            sizes.push_back(entry.size);
            largest = entry.size == 256 ? entry.icon_id : largest;
        }
        EXPECT_EQ(sizes, (std::vector<int>{16, 20, 24, 32, 40, 48, 64, 128, 256})) << "the icon's sizes";
        const QImage large = QImage::fromData(pe_resource(resources, kIcon, QString::number(largest)), "PNG");
        // Images of different formats do not compare equal, so the decoded one is first brought to
        // ARGB32.
        EXPECT_EQ(large.convertToFormat(QImage::Format_ARGB32), orvel_icon(256)) << "the icon is Orvel's portrait";

        const QMap<QString, QString> version = version_strings(pe_resource(resources, kVersion, QStringLiteral("1")));
        EXPECT_EQ(version.value(QStringLiteral("ProductName")), QStringLiteral("Tarnwhistle Orvel Viewer"));
        EXPECT_EQ(version.value(QStringLiteral("FileDescription")), QStringLiteral("Tarnwhistle Orvel Viewer"));
        EXPECT_EQ(version.value(QStringLiteral("ProductVersion")), QStringLiteral(TNWL_VERSION));
        EXPECT_EQ(version.value(QStringLiteral("FileVersion")), QStringLiteral(TNWL_VERSION));
        EXPECT_TRUE(version.value(QStringLiteral("LegalCopyright")).startsWith(QStringLiteral("Copyright")));

        const QByteArray manifest = pe_resource(resources, kManifest, QStringLiteral("1"));
        // The parts are looked for as raw text, so a manifest that says the same with other
        // spacing or quotes fails. asInvoker means that the program starts with its caller's
        // rights, without asking for more.
        for (const char* part : {"<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">PerMonitorV2<",
                                 "level=\"asInvoker\"", "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>"})
            EXPECT_TRUE(manifest.contains(part)) << "the manifest holds " << part;
    }

    // Starts the installed program as the shortcut would, sees it reach the menu and closes it.
    void run_installed_program() const
    {
        const std::map<std::string, std::uintmax_t> before = files_below(installed());
        ViewerRun run(display_, "/usr/bin/env", {}, ViewerRun::StandardOutput::collected, prefix_.environment(),
                      wine_arguments(prefix_.wine(), kProgram));
        const std::optional<QString> window = display_.wait_for_window(QStringLiteral("Tarnwhistle Orvel Viewer"), 60000);
        ASSERT_TRUE(window) << run.standard_error().toStdString();
        // The window can be there before the menu is, so the screenshot waits for this line;
        // otherwise it could catch the intro.
        ASSERT_TRUE(run.wait_for_line(QStringLiteral("[Init] Intro finished, showing menu."), 60000))
            << run.lines().join(u'\n').toStdString();
        EXPECT_TRUE(run.lines().value(0).startsWith(QStringLiteral("[Init] "))) << run.lines().join(u'\n').toStdString();
        const QImage menu = display_.screenshot().copy(display_.window_geometry(*window));
        EXPECT_TRUE(shows_something(menu)) << "the menu is drawn";
        EXPECT_EQ(window_icon(display_, *window), orvel_icon(32)) << "the window's icon is Orvel's portrait, from the .exe";
        display_.request_close(*window);
        EXPECT_EQ(run.wait_for_exit(30000), std::optional<int>(0)) << run.standard_error().toStdString();
        EXPECT_EQ(files_below(installed()), before) << "the program created nothing in its folder";
    }

    void uninstall_silently() const
    {
        // The command is read before anything is removed, because the uninstaller is to delete
        // this very entry.
        const std::optional<QMap<QString, QString>> entry = prefix_.registry_values(kUninstallKey);
        ASSERT_TRUE(entry);
        static const QRegularExpression command(QStringLiteral("^\"([^\"]+)\" (.*)$"));
        const QRegularExpressionMatch quiet = command.match(entry->value(QStringLiteral("QuietUninstallString")));
        ASSERT_TRUE(quiet.hasMatch()) << entry->value(QStringLiteral("QuietUninstallString")).toStdString();
        EXPECT_EQ(prefix_.run(quiet.captured(1), quiet.captured(2).split(u' ')).exit_code, 0);
        // The uninstaller goes on in a copy of itself, so that it can remove its own file.
        prefix_.wait_for_every_process();
        EXPECT_FALSE(fs::exists(installed())) << "the program's folder";
        EXPECT_FALSE(fs::exists(prefix_.drive_c() / kShortcut)) << "the shortcut";
        EXPECT_FALSE(prefix_.registry_values(kUninstallKey)) << "the uninstall entry";
        // The registry query above started Wine again. Its server must end once more, so that the
        // registry files traces_of() reads are written out.
        prefix_.wait_for_every_process();
        const QStringList traces = prefix_.traces_of(QStringLiteral("tarnwhistle"));
        EXPECT_TRUE(traces.isEmpty()) << "left behind: " << traces.join(QStringLiteral(", ")).toStdString();
    }

    fs::path installer_ = from_environment("TNWL_WINDOWS_INSTALLER");
    TempDir unpacked_;
    fs::path bundle_;
    VirtualDisplay display_;
    // Declared after the display it refers to, so it is destroyed first and its server stops while
    // the display still exists.
    WinePrefix prefix_{from_environment("TNWL_WINE"), from_environment("TNWL_WINESERVER"), display_};
};

// One test, since each step works on what the one before left. An ASSERT inside a helper only
// leaves that helper, so the wrapper macro is what stops the test there; a failed EXPECT lets the
// later steps run.
TEST_F(WindowsInstaller, InstallsSilentlyRunsAndUninstallsWithoutTrace)
{
    const WinePrefix::Result install =
        prefix_.run(QString::fromStdString(installer_.string()), {QStringLiteral("/S")}, 120000);
    ASSERT_EQ(install.exit_code, 0) << install.output.toStdString();
    prefix_.wait_for_every_process();
    ASSERT_TRUE(fs::is_regular_file(installed() / "tarnwhistle-orvel-viewer.exe")) << "the installed program";
    ASSERT_NO_FATAL_FAILURE(check_what_was_put_down());
    ASSERT_NO_FATAL_FAILURE(check_resources());
    ASSERT_NO_FATAL_FAILURE(run_installed_program());
    ASSERT_NO_FATAL_FAILURE(uninstall_silently());
}

}  // namespace
