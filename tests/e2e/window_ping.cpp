/*
 * Measures how long a window's program leaves a ping unanswered, over an X connection of its own.
 * The constructor subscribes to the root window, where the answers arrive, and this must precede
 * the first question. Each question carries a new serial number that its answer must repeat. The
 * free function repeats the measurement while a separate process delivers a key.
 */
#include "tests/e2e/window_ping.h"

#include "tests/e2e/e2e_support.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <X11/Xlib.h>

#include <algorithm>
#include <stdexcept>

void WindowPing::CloseDisplay::operator()(_XDisplay* display) const { XCloseDisplay(display); }

WindowPing::WindowPing(const VirtualDisplay& display, const QString& window)
    : x_(XOpenDisplay(display.name().toLatin1().constData())), window_(window.toULong())
{
    if (!x_)
        throw std::runtime_error("cannot open display " + display.name().toStdString());
    // The answer is sent to the root window, to those listening for changes of the root itself.
    XSelectInput(x_.get(), DefaultRootWindow(x_.get()), StructureNotifyMask);
}

WindowPing::~WindowPing() = default;

std::optional<int> WindowPing::round_trip_ms(int timeout_ms)
{
    Display* x = x_.get();
    const Atom protocols = XInternAtom(x, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(x, "_NET_WM_PING", False);
    XEvent question{};
    question.xclient.type = ClientMessage;
    question.xclient.window = window_;
    question.xclient.message_type = protocols;
    question.xclient.format = 32;
    question.xclient.data.l[0] = long(ping);
    // The first question carries 1. An answer that comes after its time limit bears an older
    // number, so the next call skips it.
    question.xclient.data.l[1] = ++serial_;
    question.xclient.data.l[2] = long(window_);
    QElapsedTimer clock;
    clock.start();
    XSendEvent(x, window_, False, NoEventMask, &question);
    XFlush(x);
    while (clock.elapsed() < timeout_ms) {
        // XNextEvent blocks when no event is waiting, so XPending is asked first; otherwise the
        // time limit could not end the wait.
        while (XPending(x) > 0) {
            XEvent answer;
            XNextEvent(x, &answer);
            if (answer.type == ClientMessage && answer.xclient.message_type == protocols
                && answer.xclient.data.l[0] == long(ping) && answer.xclient.data.l[1] == serial_)
                return int(clock.elapsed());
        }
        QThread::msleep(1);
    }
    return std::nullopt;
}

int longest_unanswered_after_key(const VirtualDisplay& display, WindowPing& ping, const QString& window,
                                 const QString& key, int watch_ms)
{
    constexpr int NEVER_MS = 5000;
    QProcess keys;
    keys.setProcessEnvironment(display.environment());
    // start() does not wait for xdotool to finish, so the pings already run while the key is on
    // its way.
    keys.start(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window, QStringLiteral("key"), key});
    int longest = 0;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < watch_ms) {
        // A question without an answer counts as 5000. One asked just before watch_ms ends is
        // still waited for, so the loop may overrun by up to that long.
        longest = std::max(longest, ping.round_trip_ms(NEVER_MS).value_or(NEVER_MS));
        QThread::msleep(10);
    }
    keys.waitForFinished(NEVER_MS);
    return longest;
}
