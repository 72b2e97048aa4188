#include "tests/e2e/window_ping.h"

#include "tests/e2e/e2e_support.h"

#include <QElapsedTimer>
#include <QThread>

#include <X11/Xlib.h>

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
    question.xclient.data.l[1] = ++serial_;
    question.xclient.data.l[2] = long(window_);
    QElapsedTimer clock;
    clock.start();
    XSendEvent(x, window_, False, NoEventMask, &question);
    XFlush(x);
    while (clock.elapsed() < timeout_ms) {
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
