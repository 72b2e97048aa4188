#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>

// Xlib's own types, declared here so that its macros stay out of files that include Qt after this.
struct _XDisplay;
struct _XImage;

// A connection of the benchmark's own to a display: it moves windows, clicks through XTest and
// looks at the screen, so that no tool process has to start between a click and a look.
class ScreenProbe {
public:
    explicit ScreenProbe(const QString& display_name);

    _XDisplay* display() const { return display_.get(); }
    void resize(const QString& window, QSize size);
    // A left click at `at` in root coordinates, sent at once.
    void click(QPoint at);
    // What the screen shows in `area`, read the slow way.
    QImage grab(QRect area);

private:
    std::unique_ptr<_XDisplay, int (*)(_XDisplay*)> display_;
};

// One area of the screen read through shared memory, fast enough to look at it every few
// milliseconds while a program draws there.
class ScreenArea {
public:
    ScreenArea(_XDisplay* display, QRect area);
    ~ScreenArea();
    ScreenArea(ScreenArea&& other) noexcept;
    ScreenArea(const ScreenArea&) = delete;
    ScreenArea& operator=(const ScreenArea&) = delete;
    ScreenArea& operator=(ScreenArea&&) = delete;

    QRect area() const { return area_; }

    // Reads the area afresh; its pixels stay valid until the next read.
    const std::uint8_t* read();
    std::size_t bytes() const;

private:
    _XDisplay* display_;
    QRect area_;
    struct Segment;
    std::unique_ptr<Segment> segment_;
    _XImage* image_ = nullptr;
};
