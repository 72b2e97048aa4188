// x-clipboard: writes the CLIPBOARD selection as UTF-8 on standard output, as a program that
// pastes asks for it; exits 1 when nobody owns the clipboard or the owner gives nothing. Small
// texts only: a transfer in increments (INCR) counts as nothing.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

// Waits up to about five seconds for the owner's answer.
bool wait_for_notify(Display* display, Window window)
{
    XEvent event;
    for (int tries = 0; tries < 500; ++tries) {
        if (XCheckTypedWindowEvent(display, window, SelectionNotify, &event))
            return event.xselection.property != None;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

}  // namespace

int main()
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "x-clipboard: cannot open display\n");
        return 1;
    }
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const Atom property = XInternAtom(display, "X_CLIPBOARD_TEXT", False);
    XConvertSelection(display, clipboard, utf8, property, window, CurrentTime);
    XFlush(display);
    int status = 1;
    if (wait_for_notify(display, window)) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long left = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(display, window, property, 0, 1L << 24, True, AnyPropertyType, &type, &format, &count,
                           &left, &data);
        if (type == utf8 && format == 8) {
            std::fwrite(data, 1, count, stdout);
            status = 0;
        }
        XFree(data);
    }
    XCloseDisplay(display);
    return status;
}
