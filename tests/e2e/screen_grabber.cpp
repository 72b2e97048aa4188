/*
 * Holds one X connection and copies rectangles of the root window, with whatever windows are
 * showing there, into images that own their pixels. The constructor throws if the connection
 * fails, so grab and the destructor can rely on it.
 */
#include "tests/e2e/screen_grabber.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>
#include <stdexcept>

ScreenGrabber::ScreenGrabber(const QString& display_name) : display_(XOpenDisplay(display_name.toLatin1().constData()))
{
    if (display_ == nullptr)
        throw std::runtime_error("cannot open the X display");
}

ScreenGrabber::~ScreenGrabber() { XCloseDisplay(display_); }

// The test display is 24 bits deep, held in 32-bit pixels as QImage::Format_RGB32 holds them.
QImage ScreenGrabber::grab(const QRect& area) const
{
    XImage* pixels = XGetImage(display_, DefaultRootWindow(display_), area.x(), area.y(), unsigned(area.width()),
                               unsigned(area.height()), AllPlanes, ZPixmap);
    if (pixels == nullptr)
        return {};
    QImage image(area.size(), QImage::Format_RGB32);
    // Copied row by row, since the X server's rows may be padded.
    for (int y = 0; y < area.height(); ++y)
        std::memcpy(image.scanLine(y), pixels->data + qsizetype(y) * pixels->bytes_per_line, std::size_t(area.width()) * 4);
    XDestroyImage(pixels);
    return image;
}
