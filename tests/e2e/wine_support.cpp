/*
 * Starts programs under Wine in a throwaway prefix and reads back what they left on its drive and
 * in its registry. run() gives each process the display's environment with the prefix's settings
 * laid over it, and registry_values() parses the output of such a run of reg. Waiting for
 * processes and stopping them go through the prefix's server instead. traces_of() reads the
 * registry from disk, so a caller first waits until every process has ended.
 */
#include "tests/e2e/wine_support.h"

#include <QProcess>
#include <QRegularExpression>

#include <cstdlib>

namespace fs = std::filesystem;

fs::path from_environment(const char* name)
{
    const char* value = std::getenv(name);
    return value == nullptr ? fs::path() : fs::path(value);
}

fs::path unpack_zip(const fs::path& zip, const fs::path& into)
{
    QProcess tar;
    // The archive unpacks into the working directory, so a relative zip path would be looked up
    // there and not where the test runs.
    tar.setWorkingDirectory(QString::fromStdString(into.string()));
    tar.start(QStringLiteral(TNWL_CMAKE), {QStringLiteral("-E"), QStringLiteral("tar"), QStringLiteral("xf"),
                                          QString::fromStdString(zip.string())});
    if (!tar.waitForFinished(60000) || tar.exitCode() != 0)
        return {};
    for (const fs::directory_entry& entry : fs::directory_iterator(into)) {
        if (entry.is_directory())
            return entry.path();
    }
    return {};
}

QStringList wine_arguments(const fs::path& wine, const QString& program, const QStringList& arguments)
{
    return QStringList{QStringLiteral("-u"), QStringLiteral("QT_QPA_PLATFORM"), QString::fromStdString(wine.string()),
                       program} +
           arguments;
}

WinePrefix::WinePrefix(fs::path wine, fs::path wineserver, const VirtualDisplay& display)
    : wine_(std::move(wine)), wineserver_(std::move(wineserver)), display_(display)
{
}

WinePrefix::~WinePrefix()
{
    // Runs before the members are destroyed, so the server is stopped while the prefix's folder
    // still exists.
    run_server(QStringLiteral("-k"), 10000);
}

QProcessEnvironment WinePrefix::environment() const
{
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("WINEPREFIX"), QString::fromStdString(dir_.path().string()));
    environment.insert(QStringLiteral("WINEARCH"), QStringLiteral("win64"));
    environment.insert(QStringLiteral("WINEDEBUG"), QStringLiteral("-all"));
    // Mono and Gecko are never asked for.
    environment.insert(QStringLiteral("WINEDLLOVERRIDES"), QStringLiteral("mscoree,mshtml,winemenubuilder.exe="));
    return environment;
}

WinePrefix::Result WinePrefix::run(const QString& program, const QStringList& arguments, int timeout_ms) const
{
    QProcess process;
    process.setProcessEnvironment(process_environment());
    process.setProcessChannelMode(QProcess::MergedChannels);
    end_with_parent(process);
    process.start(QString::fromStdString(wine_.string()), QStringList{program} + arguments);
    if (!process.waitForFinished(timeout_ms)) {
        process.kill();
        process.waitForFinished(2000);
        // A start that fails or a run that takes too long gives exit code -1 and no output, so
        // callers see it as a failure.
        return {};
    }
    return {process.exitCode(), QString::fromLocal8Bit(process.readAll())};
}

std::optional<QMap<QString, QString>> WinePrefix::registry_values(const QString& key) const
{
    const Result result = run(QStringLiteral("reg"), {QStringLiteral("query"), key});
    if (result.exit_code != 0)
        return std::nullopt;
    // A line such as "    DisplayVersion    REG_SZ    1.2" gives DisplayVersion and 1.2, with
    // trailing blanks and the carriage return dropped. The key's own line has no indentation and
    // does not match, nor does a value whose name holds spaces.
    static const QRegularExpression value(QStringLiteral("^\\s+(\\S+)\\s+REG_\\w+\\s+(.*?)\\s*$"),
                                          QRegularExpression::MultilineOption);
    QMap<QString, QString> values;
    for (const QRegularExpressionMatch& match : value.globalMatch(result.output))
        values.insert(match.captured(1), match.captured(2));
    return values;
}

QStringList WinePrefix::traces_of(const QString& name) const
{
    QStringList traces;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(drive_c())) {
        // Only the last part of the path is compared; otherwise everything inside a matching
        // folder would be listed too.
        if (QString::fromStdString(entry.path().filename().string()).contains(name, Qt::CaseInsensitive))
            traces << QString::fromStdString(entry.path().string());
    }
    for (const char* registry : {"system.reg", "user.reg"}) {
        if (QString::fromUtf8(read_bytes(dir_.path() / registry)).contains(name, Qt::CaseInsensitive))
            traces << QString::fromLatin1(registry);
    }
    return traces;
}

void WinePrefix::wait_for_every_process() const
{
    run_server(QStringLiteral("-w"), 60000);
}

QProcessEnvironment WinePrefix::process_environment() const
{
    QProcessEnvironment environment = display_.environment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.insert(this->environment());
    return environment;
}

void WinePrefix::run_server(const QString& option, int timeout_ms) const
{
    QProcess server;
    server.setProcessEnvironment(process_environment());
    server.start(QString::fromStdString(wineserver_.string()), {option});
    // The outcome is not reported: a server still busy after the timeout looks the same to the
    // caller as one that ended.
    server.waitForFinished(timeout_ms);
}
