#pragma once

#include "tests/support/viewer_test_support.h"
#include "viewer/pictures/fitted_size.h"
#include "viewer/pictures/picture_pipeline.h"

#include <QApplication>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>
#include <QTest>
#include <QWheelEvent>

#include <mutex>
#include <vector>

inline const QString kZoomEpisode = QStringLiteral("Orvel 1");
inline const QColor kFittedRed(200, 0, 0);
inline const QColor kRegionBlue(0, 0, 200);
// The right half of a picture fitted by halves.
inline const QColor kRightGreen(0, 160, 0);

// A shown, active window with an episode of three 2000 × 1000 spreads open in a box of 880 × 460,
// so that the fitted picture is at a scale of 0.44. The loader makes each picture at the size the
// decoder would, the fitted one red (one fitted by halves red on the left, green on the right) and a
// zoomed view's region blue, and notes every job.
class PageZoom : public ViewerWindowTest {
protected:
    static constexpr QSize kPage{2000, 1000};

    PageZoom()
    {
        use_picture_loader([this](const PictureJob& job, bool, std::stop_token) { return load(job); });
        for (const char* name : {"1-1.png", "1-3.png", "1-5.png"})
            write_file(episode("Orvel 1") / name, "stands for a page");
        app().resize(1000, 600);
        app().show();
        QApplication::setActiveWindow(&app());
        EXPECT_TRUE(QTest::qWaitForWindowActive(&app()));
        app().open_folder(kZoomEpisode);
        settle();
    }
    ~PageZoom() override { app_.reset(); }

    ScaledPageImage load(const PictureJob& job)
    {
        {
            const std::lock_guard lock(mutex_);
            jobs_.push_back(job);
        }
        if (job.key.file_name.starts_with("broken"))
            return {std::nullopt, {PictureFailure::Kind::bad_checksum, {}}, {}};
        const QSize size = job.key.zoomed() ? job.key.region.size() : fitted_size(kPage, job.target, job.key.fit);
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(job.key.zoomed() ? kRegionBlue : kFittedRed);
        if (job.key.fit == PageFit::halves)
            QPainter(&image).fillRect(part_rect(size, PagePart::right_half), kRightGreen);
        return {std::move(image), {}, kPage};
    }
    std::vector<PictureJob> zoomed_jobs()
    {
        const std::lock_guard lock(mutex_);
        std::vector<PictureJob> zoomed;
        for (const PictureJob& job : jobs_)
            if (job.key.zoomed())
                zoomed.push_back(job);
        return zoomed;
    }

    void settle()
    {
        QApplication::processEvents();
        wait_for_pictures();
        QApplication::processEvents();
    }
    QWidget* viewport() { return app().canvas->viewport(); }
    QString zoom() { return app().canvas->accessibleDescription(); }
    void key(QKeyCombination combination)
    {
        QTest::keyClick(&app(), combination.key(), combination.keyboardModifiers());
        settle();
    }
    void wheel(QPointF at, int notches, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        QWheelEvent event(at, viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport(), &event);
        settle();
    }

    // The picture drawn lowest: the whole page, its rectangle in the viewport.
    QRectF page_rect()
    {
        const QList<QGraphicsItem*> items = app().canvas->scene()->items(Qt::AscendingOrder);
        for (QGraphicsItem* item : items)
            if (auto* pixmap = qgraphicsitem_cast<QGraphicsPixmapItem*>(item))
                return pixmap->sceneTransform().mapRect(QRectF(QPointF(0, 0), pixmap->pixmap().deviceIndependentSize()));
        return {};
    }
    // The share of the page's width and height at a viewport point.
    QPointF page_share_at(QPointF at)
    {
        const QRectF page = page_rect();
        return {(at.x() - page.x()) / page.width(), (at.y() - page.y()) / page.height()};
    }
    // The pictures drawn in blue: exact regions of a zoomed view.
    std::vector<QGraphicsPixmapItem*> regions()
    {
        std::vector<QGraphicsPixmapItem*> found;
        for (QGraphicsItem* item : app().canvas->scene()->items())
            if (auto* pixmap = qgraphicsitem_cast<QGraphicsPixmapItem*>(item))
                if (pixmap->pixmap().toImage().pixelColor(0, 0) == kRegionBlue)
                    found.push_back(pixmap);
        return found;
    }

    std::mutex mutex_;
    std::vector<PictureJob> jobs_;
};
