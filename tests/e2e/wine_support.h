#pragma once

#include "tests/e2e/e2e_support.h"
#include "tests/support/temp_dir.h"

#include <QMap>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <optional>

// The Windows program under Wine, for the tests that scripts/windows-tests.sh runs: it names Wine,
// its server and the packages in environment variables.

// The path an environment variable names, or an empty one.
std::filesystem::path from_environment(const char* name);

// The zip unpacked into `into`; gives the bundle's folder inside it.
std::filesystem::path unpack_zip(const std::filesystem::path& zip, const std::filesystem::path& into);

// Arguments for /usr/bin/env that start `program` under `wine`. Wine hands its own environment to
// the program; the X11 platform asked for by the display's environment would make the Windows Qt
// look for a plugin it does not have.
QStringList wine_arguments(const std::filesystem::path& wine, const QString& program,
                           const QStringList& arguments = {});

// A fresh Wine prefix of its own in a temporary folder, on a virtual display; its Wine server is
// stopped when the object goes. Wine's menu builder stays off, so that no shortcut reaches the
// host's own menus.
class WinePrefix {
public:
    WinePrefix(std::filesystem::path wine, std::filesystem::path wineserver, const VirtualDisplay& display);
    ~WinePrefix();
    WinePrefix(const WinePrefix&) = delete;
    WinePrefix& operator=(const WinePrefix&) = delete;

    const std::filesystem::path& wine() const { return wine_; }
    std::filesystem::path drive_c() const { return dir_.path() / "drive_c"; }
    // What a process needs, besides the display's environment, to run in this prefix.
    QProcessEnvironment environment() const;

    struct Result {
        int exit_code = -1;
        QString output;
    };
    // Runs `program` (a Windows or host path) with `arguments` under Wine and waits for it.
    Result run(const QString& program, const QStringList& arguments, int timeout_ms = 60000) const;
    // The values of a registry key as `reg query` prints them, or none when there is no such key.
    std::optional<QMap<QString, QString>> registry_values(const QString& key) const;
    // The files of the prefix whose names hold `name`, and its registry files that mention it,
    // in any letter case; the registry files are up to date once every process has ended.
    QStringList traces_of(const QString& name) const;
    // Waits until every process of the prefix has ended, such as an uninstaller's copy of itself.
    void wait_for_every_process() const;

private:
    QProcessEnvironment process_environment() const;
    void run_server(const QString& option, int timeout_ms) const;

    std::filesystem::path wine_, wineserver_;
    const VirtualDisplay& display_;
    TempDir dir_;
};
