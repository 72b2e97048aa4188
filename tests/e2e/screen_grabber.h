#pragma once

#include <QImage>
#include <QRect>
#include <QString>

struct _XDisplay;

// The display's pixels straight from the X server, some ten times quicker than ImageMagick's
// import, so that a window being resized can be watched closely. One connection for its life.
class ScreenGrabber {
public:
    explicit ScreenGrabber(const QString& display_name);
    ~ScreenGrabber();
    ScreenGrabber(const ScreenGrabber&) = delete;
    ScreenGrabber& operator=(const ScreenGrabber&) = delete;

    QImage grab(const QRect& area) const;

private:
    _XDisplay* display_;
};
