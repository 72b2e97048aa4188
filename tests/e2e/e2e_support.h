#pragma once

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <optional>

// End-to-end helpers: a private X server, the real viewer in it, and the standard X tools
// (xdotool, ImageMagick's import) to drive it and look at it.

// The built viewer executable.
std::filesystem::path viewer_executable();

// Makes the process that `process` starts end with the test, which may crash or be killed by its
// time limit before any destructor runs; a given standard output replaces the one QProcess made.
void end_with_parent(QProcess& process, int standard_output = -1);

// Stops a running process for as long as the object lives, as a program that hangs would be.
class StoppedProcess {
public:
    explicit StoppedProcess(qint64 pid);
    ~StoppedProcess();
    StoppedProcess(const StoppedProcess&) = delete;
    StoppedProcess& operator=(const StoppedProcess&) = delete;

private:
    qint64 pid_;
};

// The most resident memory process `pid` has held so far, in KiB; -1 when it is gone.
long peak_resident_kib(qint64 pid);

// Places the viewer into a base directory as a symbolic link, as a reader would, and returns the link.
std::filesystem::path link_viewer_into(const std::filesystem::path& base_dir,
                                       const std::string& link_name = "tarnwhistle-orvel-viewer");

// An Xvfb server on a free display; stopped when the object goes.
class VirtualDisplay {
public:
    explicit VirtualDisplay(QSize screen = {1280, 800});
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    const QString& name() const { return name_; }
    QProcessEnvironment environment() const;

    // Runs an X client tool on this display and returns its standard output (trimmed).
    QString run_tool(const QString& program, const QStringList& args, int timeout_ms = 10000) const;
    QByteArray run_tool_raw(const QString& program, const QStringList& args, int timeout_ms = 10000) const;
    QImage screenshot() const;

    // First visible window whose title is exactly `title`, polled until the deadline.
    std::optional<QString> wait_for_window(const QString& title, int timeout_ms) const;
    QRect window_geometry(const QString& window) const;
    void press_keys(const QString& window, const QStringList& keys) const;
    void click(const QString& window, QPoint at) const;
    // Presses the first mouse button at `from`, moves to `to` and lets go there.
    void drag(const QString& window, QPoint from, QPoint to) const;
    // What pasting would give: the CLIPBOARD selection as text, or none when it holds none.
    std::optional<QString> clipboard_text() const;
    // Asks the window to close the way a window manager would (WM_DELETE_WINDOW).
    void request_close(const QString& window) const;

private:
    QProcess server_;
    QString name_;
};

// The viewer started through a path in a virtual display, with its standard output collected.
class ViewerRun {
public:
    // `unread`: standard output is a small pipe that no one ever reads; no lines are collected.
    enum class StandardOutput { collected, unread };

    // `extra` is added to the display's environment.
    ViewerRun(const VirtualDisplay& display, const std::filesystem::path& program,
              const std::filesystem::path& working_dir = {}, StandardOutput output = StandardOutput::collected,
              const QProcessEnvironment& extra = {}, const QStringList& arguments = {});
    ~ViewerRun();
    ViewerRun(const ViewerRun&) = delete;
    ViewerRun& operator=(const ViewerRun&) = delete;

    // Waits until a line equal to `line` has been printed.
    bool wait_for_line(const QString& line, int timeout_ms);
    QStringList lines();
    QString standard_error();
    // The exit status once the program has ended by itself, or none at the deadline.
    std::optional<int> wait_for_exit(int timeout_ms);
    qint64 milliseconds_since_start() const;
    qint64 process_id() const { return process_.processId(); }

private:
    void collect_output();

    QProcess process_;
    QStringList lines_;
    QByteArray pending_;
    qint64 started_at_ms_ = 0;
    int unread_output_ = -1;  // read end of an unread standard output, held open and never read
};
