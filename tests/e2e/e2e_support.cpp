/*
 * Runs programs on a virtual X server and drives them from outside with command-line tools.
 * VirtualDisplay starts the server, and its environment() points the tools and each ViewerRun at
 * it, so the display has to outlive the runs on it. ViewerRun gathers the program's standard
 * output into whole lines, mostly while one of its waiting calls is in progress. The server and
 * the viewers pass through end_with_parent before they start, so that they do not linger when the
 * test dies without running destructors.
 */
#include "tests/e2e/e2e_support.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include <csignal>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <sys/prctl.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A pipe as small as the kernel allows, so that a few kilobytes fill it; gives its read end and
// sets its write end, which the caller closes once the child holds it.
int small_pipe(int& write_end)
{
    int ends[2];
    // Close-on-exec keeps both ends out of other children. The copy that dup2 makes as standard
    // output lacks the flag, so it alone survives the exec.
    if (::pipe2(ends, O_CLOEXEC) != 0)
        throw std::runtime_error("no pipe");
    ::fcntl(ends[1], F_SETPIPE_SZ, 4096);
    write_end = ends[1];
    return ends[0];
}

}  // namespace

std::filesystem::path viewer_executable()
{
    return TNWL_VIEWER_EXECUTABLE;
}

// Must be called before start(). The modifier runs in the child between fork and exec, after
// QProcess has set up its own channels, so a descriptor given here replaces QProcess's pipe and
// QProcess then reads nothing from the child. A negative one leaves that pipe in place.
void end_with_parent(QProcess& process, int standard_output)
{
    process.setChildProcessModifier([standard_output] {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (standard_output >= 0)
            ::dup2(standard_output, STDOUT_FILENO);
    });
}

StoppedProcess::StoppedProcess(qint64 pid) : pid_(pid)
{
    // To kill(), 0 means the caller's own process group and -1 every process it may signal, so
    // such ids are refused first. When this throws, the destructor does not run and no SIGCONT is
    // sent.
    if (pid <= 0 || ::kill(pid_t(pid), SIGSTOP) != 0)
        throw std::runtime_error("cannot stop process " + std::to_string(pid));
}

StoppedProcess::~StoppedProcess()
{
    ::kill(pid_t(pid_), SIGCONT);
}

long peak_resident_kib(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // A line such as "VmHWM:   51200 kB" yields 51200. A process that is gone, or whose status
        // lacks the line, gives -1.
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').front().toLong();
    }
    return -1;
}

fs::path link_viewer_into(const fs::path& base_dir, const std::string& link_name)
{
    const fs::path link = base_dir / link_name;
    // Throws when something already has that name in base_dir.
    fs::create_symlink(viewer_executable(), link);
    return link;
}

VirtualDisplay::VirtualDisplay(QSize screen)
{
    // -displayfd 1: the server picks a free display and prints its number on standard output.
    // -noreset: without it the server restarts whenever its last client leaves, refusing
    // connections for a moment, and the next tool or program started would fail.
    end_with_parent(server_);
    server_.start(QStringLiteral("Xvfb"),
                  {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-noreset"), QStringLiteral("-nolisten"),
                   QStringLiteral("tcp"),
                   QStringLiteral("-screen"), QStringLiteral("0"),
                   QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height())});
    QByteArray number;
    QElapsedTimer clock;
    clock.start();
    // The newline marks the number as complete, since it may arrive in pieces. The loop also ends
    // early if the server exits or cannot be started. An output of "99\n" becomes the display name
    // ":99".
    while (!number.contains('\n') && clock.elapsed() < 15000 && server_.state() != QProcess::NotRunning) {
        server_.waitForReadyRead(200);
        number += server_.readAllStandardOutput();
    }
    if (!number.contains('\n'))
        throw std::runtime_error("Xvfb did not start");
    name_ = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
}

VirtualDisplay::~VirtualDisplay()
{
    server_.terminate();
    if (!server_.waitForFinished(5000))
        server_.kill();
    server_.waitForFinished(2000);
}

QProcessEnvironment VirtualDisplay::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), name_);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // With this left in, a toolkit or tool that prefers Wayland could reach the desktop session
    // instead of the virtual display.
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return env;
}

QString VirtualDisplay::run_tool(const QString& program, const QStringList& args, int timeout_ms) const
{
    return QString::fromUtf8(run_tool_raw(program, args, timeout_ms)).trimmed();
}

QByteArray VirtualDisplay::run_tool_raw(const QString& program, const QStringList& args, int timeout_ms) const
{
    QProcess tool;
    tool.setProcessEnvironment(environment());
    tool.start(program, args);
    // A tool that overruns is killed, and whatever it had printed is still returned. Callers see a
    // failure only as missing or partial output.
    if (!tool.waitForFinished(timeout_ms)) {
        tool.kill();
        tool.waitForFinished(1000);
    }
    return tool.readAllStandardOutput();
}

QImage VirtualDisplay::screenshot() const
{
    const QByteArray png = run_tool_raw(QStringLiteral("import"),
                                        {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("png:-")});
    // One fixed format, whatever the PNG's own, lets tests compare pixels directly. A failed
    // capture gives a null image.
    return QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32);
}

std::optional<QString> VirtualDisplay::wait_for_window(const QString& title, int timeout_ms) const
{
    QElapsedTimer clock;
    clock.start();
    // xdotool matches names as a regular expression, so the title is escaped and anchored to match
    // only as a whole. The loop below searches at least once, even with a timeout of 0.
    const QString pattern = QStringLiteral("^") + QRegularExpression::escape(title) + QStringLiteral("$");
    do {
        const QString found = run_tool(QStringLiteral("xdotool"),
                                       {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), pattern});
        if (!found.isEmpty())
            return found.split(QLatin1Char('\n')).first();
        QThread::msleep(100);
    } while (clock.elapsed() < timeout_ms);
    return std::nullopt;
}

QRect VirtualDisplay::window_geometry(const QString& window) const
{
    const QString shell = run_tool(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window});
    // moveLeft and moveTop keep the size, while setWidth and setHeight keep the top left corner,
    // so the KEY=value lines may come in any order. With no output the rectangle stays empty.
    QRect rect;
    for (const QString& line : shell.split(QLatin1Char('\n'))) {
        const QString key = line.section(QLatin1Char('='), 0, 0);
        const int value = line.section(QLatin1Char('='), 1).toInt();
        if (key == QLatin1String("X"))
            rect.moveLeft(value);
        else if (key == QLatin1String("Y"))
            rect.moveTop(value);
        else if (key == QLatin1String("WIDTH"))
            rect.setWidth(value);
        else if (key == QLatin1String("HEIGHT"))
            rect.setHeight(value);
    }
    return rect;
}

void VirtualDisplay::press_keys(const QString& window, const QStringList& keys) const
{
    // --sync waits until the window has the focus before the keys are sent; otherwise the first
    // ones could go elsewhere.
    run_tool(QStringLiteral("xdotool"), QStringList{QStringLiteral("windowfocus"), QStringLiteral("--sync"), window,
                                                    QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("100")}
                                            + keys);
}

void VirtualDisplay::click(const QString& window, QPoint at) const
{
    run_tool(QStringLiteral("xdotool"),
             {QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(at.x()),
              QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")});
}

void VirtualDisplay::drag(const QString& window, QPoint from, QPoint to) const
{
    // The pause after each move gives the program time to handle the motion before the button goes
    // down or up.
    const auto at = [&](QPoint point) {
        return QStringList{QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(point.x()),
                           QString::number(point.y()), QStringLiteral("sleep"), QStringLiteral("0.2")};
    };
    run_tool(QStringLiteral("xdotool"), at(from) + QStringList{QStringLiteral("mousedown"), QStringLiteral("1")} + at(to) +
                                            QStringList{QStringLiteral("mouseup"), QStringLiteral("1")});
}

std::optional<QString> VirtualDisplay::clipboard_text() const
{
    QProcess tool;
    tool.setProcessEnvironment(environment());
    tool.start(QStringLiteral(TNWL_X_CLIPBOARD), {});
    // None means that the tool failed or hung; success without output gives an empty string. The
    // text is not trimmed, unlike that of run_tool.
    if (!tool.waitForFinished(10000) || tool.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(tool.readAllStandardOutput());
}

void VirtualDisplay::request_close(const QString& window) const
{
    run_tool(QStringLiteral(TNWL_X_CLOSE_WINDOW), {window});
}

ViewerRun::ViewerRun(const VirtualDisplay& display, const fs::path& program, const fs::path& working_dir,
                     StandardOutput output, const QProcessEnvironment& extra, const QStringList& arguments)
{
    // For unread output the read end is held open until the destructor but never read, so the
    // program's writes block once the pipe is full. Closing it earlier would make them fail
    // instead.
    int write_end = -1;
    if (output == StandardOutput::unread)
        unread_output_ = small_pipe(write_end);
    QProcessEnvironment environment = display.environment();
    // Inserted last, so that extra overrides the display's own settings.
    environment.insert(extra);
    process_.setProcessEnvironment(environment);
    if (!working_dir.empty())
        process_.setWorkingDirectory(QString::fromStdString(working_dir.string()));
    QObject::connect(&process_, &QProcess::readyReadStandardOutput, &process_, [this] { collect_output(); });
    started_at_ms_ = QDateTime::currentMSecsSinceEpoch();
    end_with_parent(process_, write_end);
    process_.start(QString::fromStdString(program.string()), arguments);
    // start() has already forked, so the child holds its own copy of the write end.
    if (write_end >= 0)
        ::close(write_end);
    if (!process_.waitForStarted(10000))
        throw std::runtime_error("the viewer did not start");
}

ViewerRun::~ViewerRun()
{
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(5000);
    }
    if (unread_output_ >= 0)
        ::close(unread_output_);
}

void ViewerRun::collect_output()
{
    // Only whole lines leave pending_: "a\nb" adds "a" and keeps "b" for the next read. Decoding
    // after the split keeps a UTF-8 character that arrived in two reads intact.
    pending_ += process_.readAllStandardOutput();
    qsizetype end;
    while ((end = pending_.indexOf('\n')) >= 0) {
        lines_ << QString::fromUtf8(pending_.left(end));
        pending_.remove(0, end + 1);
    }
}

bool ViewerRun::wait_for_line(const QString& line, int timeout_ms)
{
    QElapsedTimer clock;
    clock.start();
    // Lines gathered before this call count too, so a line printed early is not missed.
    while (!lines_.contains(line) && clock.elapsed() < timeout_ms) {
        process_.waitForReadyRead(50);
        collect_output();
    }
    return lines_.contains(line);
}

QStringList ViewerRun::lines()
{
    process_.waitForReadyRead(0);
    collect_output();
    return lines_;
}

QString ViewerRun::standard_error()
{
    // Reading empties the buffer, so each call gives only what came since the last.
    return QString::fromUtf8(process_.readAllStandardError());
}

std::optional<int> ViewerRun::wait_for_exit(int timeout_ms)
{
    if (!process_.waitForFinished(timeout_ms))
        return std::nullopt;
    collect_output();
    // A program ended by a signal gives -1, while one still running at the timeout gives none.
    if (process_.exitStatus() != QProcess::NormalExit)
        return -1;
    return process_.exitCode();
}

qint64 ViewerRun::milliseconds_since_start() const
{
    return QDateTime::currentMSecsSinceEpoch() - started_at_ms_;
}
