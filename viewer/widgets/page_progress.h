#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

class QGraphicsView;
class QProgressBar;

// A thin busy bar along the bottom of the page's box while its picture is being prepared. It comes
// only when the picture is still missing PAGE_PROGRESS_DELAY_MS after the render asked for it, so a
// picture from the cache or one that comes quickly never shows it. A child of the canvas, which
// owns it; the bar ("page_progress") lies on the canvas's viewport.
class PageProgress : public QObject {
public:
    explicit PageProgress(QGraphicsView* canvas);

    // A render waits for its picture: what was shown goes, and the bar comes after the delay
    // unless stop() comes first.
    void start_waiting();
    // The picture came, the reader left the page, or the box is drawn anew: the bar goes at once.
    void stop();

private:
    void show_bar();

    QGraphicsView* canvas_;
    QPointer<QProgressBar> bar_;
    QTimer delay_;
};
