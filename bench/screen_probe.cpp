/*
 * Drives and watches an X display from the benchmark process, over one connection that the probe
 * closes when destroyed. A grab fetches and copies a single picture, while a ScreenArea has the X
 * server write into one memory segment that each read reuses. A ScreenArea borrows the Display
 * pointer, so it must be destroyed before that connection closes.
 */
#include "bench/screen_probe.h"

#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>

#include <stdexcept>
#include <utility>

#include <sys/ipc.h>
#include <sys/shm.h>

namespace {

Display* opened(const QString& name)
{
    Display* display = XOpenDisplay(name.toLatin1().constData());
    if (!display)
        throw std::runtime_error("cannot open the benchmark display " + name.toStdString());
    return display;
}

Window root_of(Display* display) { return DefaultRootWindow(display); }

}  // namespace

// Held by pointer because the XImage keeps the address of this record, which must not change when
// the ScreenArea is moved.
struct ScreenArea::Segment : XShmSegmentInfo {};

ScreenProbe::ScreenProbe(const QString& display_name) : display_(opened(display_name), XCloseDisplay) {}

// The window is a decimal id. XSync waits until the server has handled the request, not until the
// program has redrawn.
void ScreenProbe::resize(const QString& window, QSize size)
{
    XResizeWindow(display(), Window(window.toULong()), unsigned(size.width()), unsigned(size.height()));
    XSync(display(), False);
}

void ScreenProbe::click(QPoint at)
{
    XTestFakeMotionEvent(display(), -1, at.x(), at.y(), CurrentTime);
    XTestFakeButtonEvent(display(), 1, True, CurrentTime);
    XTestFakeButtonEvent(display(), 1, False, CurrentTime);
    XFlush(display());
}

QImage ScreenProbe::grab(QRect area)
{
    XImage* image = XGetImage(display(), root_of(display()), area.x(), area.y(), unsigned(area.width()),
                              unsigned(area.height()), AllPlanes, ZPixmap);
    if (!image)
        throw std::runtime_error("cannot read the screen");
    // The inner QImage only borrows the XImage's pixels, so copy() must run before XDestroyImage
    // frees them.
    QImage copy = QImage(reinterpret_cast<const uchar*>(image->data), area.width(), area.height(),
                         image->bytes_per_line, QImage::Format_RGB32).copy();
    XDestroyImage(image);
    return copy;
}

ScreenArea::ScreenArea(Display* display, QRect area)
    : display_(display), area_(area), segment_(std::make_unique<Segment>())
{
    const int screen = DefaultScreen(display);
    image_ = XShmCreateImage(display, DefaultVisual(display, screen), unsigned(DefaultDepth(display, screen)), ZPixmap,
                             nullptr, segment_.get(), unsigned(area.width()), unsigned(area.height()));
    if (!image_)
        throw std::runtime_error("the display has no shared memory images");
    segment_->shmid = shmget(IPC_PRIVATE, bytes(), IPC_CREAT | 0600);
    segment_->shmaddr = image_->data = static_cast<char*>(shmat(segment_->shmid, nullptr, 0));
    segment_->readOnly = False;
    // Marked for removal at once: the segment goes with the last process attached to it.
    shmctl(segment_->shmid, IPC_RMID, nullptr);
    if (segment_->shmaddr != reinterpret_cast<char*>(-1) && XShmAttach(display, segment_.get())) {
        XSync(display, False);
        return;
    }
    if (segment_->shmaddr != reinterpret_cast<char*>(-1))
        shmdt(segment_->shmaddr);
    // No destructor runs after a constructor throws, so the image is released here, without a
    // pointer to memory that is no longer attached.
    image_->data = nullptr;
    XDestroyImage(image_);
    throw std::runtime_error("cannot share memory with the display");
}

// The null image_ left behind makes the other's destructor release nothing; its bytes() and read()
// must not be called afterwards.
ScreenArea::ScreenArea(ScreenArea&& other) noexcept
    : display_(other.display_), area_(other.area_), segment_(std::move(other.segment_)),
      image_(std::exchange(other.image_, nullptr))
{
}

ScreenArea::~ScreenArea()
{
    if (!image_)
        return;
    XShmDetach(display_, segment_.get());
    // Waits until the server has handled the detach before the image and this process's mapping
    // go.
    XSync(display_, False);
    XDestroyImage(image_);
    shmdt(segment_->shmaddr);
}

std::size_t ScreenArea::bytes() const { return std::size_t(image_->bytes_per_line) * std::size_t(image_->height); }

const std::uint8_t* ScreenArea::read()
{
    if (!XShmGetImage(display_, root_of(display_), image_, area_.x(), area_.y(), AllPlanes))
        throw std::runtime_error("cannot read the screen");
    return reinterpret_cast<const std::uint8_t*>(image_->data);
}
