#include "viewer/widgets/page_progress.h"

#include "viewer/rules/viewer_constants.h"

#include <QGraphicsView>
#include <QProgressBar>

PageProgress::PageProgress(QGraphicsView* canvas) : QObject(canvas), canvas_(canvas)
{
    bar_ = new QProgressBar(canvas->viewport());
    bar_->setObjectName(QStringLiteral("page_progress"));
    bar_->setAccessibleName(QStringLiteral("Loading the page's picture"));
    // No real progress to be had from the decoder: a busy bar.
    bar_->setRange(0, 0);
    bar_->setTextVisible(false);
    bar_->hide();
    delay_.setSingleShot(true);
    delay_.setInterval(PAGE_PROGRESS_DELAY_MS);
    connect(&delay_, &QTimer::timeout, this, [this] { show_bar(); });
}

void PageProgress::start_waiting()
{
    stop();
    delay_.start();
}

void PageProgress::stop()
{
    delay_.stop();
    if (bar_)
        bar_->hide();
}

// The box is the scene, drawn unscaled from the canvas's origin.
void PageProgress::show_bar()
{
    const QRect box(canvas_->mapFromScene(QPointF(0, 0)), canvas_->sceneRect().size().toSize());
    const QRect shown = box.intersected(canvas_->viewport()->rect());
    if (!bar_ || shown.isEmpty())
        return;
    bar_->setGeometry(shown.left(), shown.bottom() + 1 - PAGE_PROGRESS_HEIGHT, shown.width(), PAGE_PROGRESS_HEIGHT);
    bar_->show();
}
