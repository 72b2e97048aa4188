// Run by ctest once per screen scaling (QT_SCALE_FACTOR unset, 1.5 and 2): a page picture must be
// shrunk once, straight to its box's size in device pixels, and drawn without further scaling.
#include "app/rules/device_pixels.h"
#include "tests/support/image_fixtures.h"
#include "tests/support/lanczos_reference.h"
#include "tests/support/viewer_test_support.h"
#include "viewer/pictures/fitted_size.h"
#include "viewer/pictures/image_cache.h"
#include "viewer/rules/page_layout.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QPainter>

#include <cmath>

namespace {

// Mean difference per channel against an independent Lanczos-3 shrink of the varied picture.
double mean_difference_from_reference(const QImage& shown, QSize source_size)
{
    // The reference is computed from `varied_pixel()` and not read from a file, so `source_size`
    // must be the size the picture was written with.
    FloatPicture source{source_size.width(), source_size.height(), {}};
    for (int y = 0; y < source.height; ++y)
        for (int x = 0; x < source.width; ++x) {
            const QRgb c = varied_pixel(x, y);
            source.pixels.push_back({double(qRed(c)), double(qGreen(c)), double(qBlue(c)), 255.0});
        }
    // Shrunk in one step to the size shown. A picture that was shrunk twice on its way to the
    // screen would differ from it.
    const FloatPicture expected = lanczos3_resized(source, shown.width(), shown.height());
    double total = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QColor got = shown.pixelColor(x, y);
            const std::array<double, 4>& want = expected.at(x, y);
            // A Lanczos filter has negative weights and can overshoot near edges, so the reference
            // is rounded and limited to 0 to 255 before it is compared.
            total += std::abs(got.red() - std::clamp(std::round(want[0]), 0.0, 255.0))
                   + std::abs(got.green() - std::clamp(std::round(want[1]), 0.0, 255.0))
                   + std::abs(got.blue() - std::clamp(std::round(want[2]), 0.0, 255.0));
        }
    // Averaged over three channels per pixel, so a result of 1.0 is one step out of 255. An empty
    // picture would divide by zero.
    return total / (3.0 * shown.width() * shown.height());
}

// Whether the grabbed canvas shows every pixel of the picture, unscaled, with its corner at `corner`.
bool shown_unscaled_at(const QImage& canvas, const QImage& picture, QPoint corner)
{
    // Pixels are compared as whole values, so both images must be in the same format. One
    // differing pixel is enough to fail.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (canvas.pixel(corner + QPoint(x, y)) != picture.pixel(x, y))
                return false;
    return true;
}

class PageDevicePixels : public ViewerWindowTest {};

TEST_F(PageDevicePixels, ThePictureHasTheScreensOwnPixelsAndIsDrawnUnscaledAtItsPlace)
{
    const struct {
        QSize picture;
        QSize content;
    } cases[] = {{{2000, 1000}, {900, 480}}, {{401, 301}, {900, 480}}, {{1999, 2999}, {641, 377}}};
    int number = 1;
    for (const auto& c : cases) {
        const std::string name = "1-" + std::to_string(number) + ".png";
        // A new name for each case keeps the cache from answering with an earlier picture, and a
        // step of 2 keeps the number odd.
        number += 2;
        write_png(episode("Orvel 1") / name, varied_picture(c.picture));
        set_episode(QStringLiteral("Orvel 1"), {name});
        app().content->resize(c.content);
        app()._render_current_page();
        wait_for_pictures();
        SCOPED_TRACE(name);

        const qreal ratio = app().canvas->devicePixelRatioF();
        // Without this check, a run whose scale factor was not applied would pass while testing
        // ratio 1 again.
        ASSERT_EQ(ratio, requested_scale_factor());
        const QSize box = image_box(c.content, false, false);
        QGraphicsPixmapItem* item = nullptr;
        for (QGraphicsItem* any : app().canvas->scene()->items())
            if (auto* pixmap = qgraphicsitem_cast<QGraphicsPixmapItem*>(any))
                item = pixmap;
        ASSERT_NE(item, nullptr);
        const QImage picture = item->pixmap().toImage();
        // The box is turned into device pixels before fitting. At ratio 2, a box of 880x460
        // becomes 1760x920, and a picture of 2000x1000 is shrunk to 1760x880.
        EXPECT_EQ(picture.size(), fitted_size(c.picture, device_size(box, ratio)));
        EXPECT_EQ(picture.devicePixelRatio(), ratio);
        EXPECT_LE(mean_difference_from_reference(picture, c.picture), 1.0);
        // Placement is in logical units, so the pixel size is divided by the ratio first: 1760x880
        // at ratio 2 takes 880x440 and sits at (0, 10).
        const QPoint at = image_offset(box, QSizeF(picture.size()) / ratio);
        EXPECT_EQ(item->pos(), QPointF(at));

        // Where a corner falls between device pixels, the toolkit rounds it one way or the other.
        QImage canvas(device_size(box, ratio), QImage::Format_RGB32);
        // Set before painting, so that the painter works in logical units and covers the whole
        // image.
        canvas.setDevicePixelRatio(ratio);
        {
            // The inner block ends the painting before the pixels of the canvas are read.
            QPainter painter(&canvas);
            // Source and target are the same rectangle, so rendering adds no scaling beyond the
            // device ratio.
            app().canvas->scene()->render(&painter, QRectF(QPointF(0, 0), box), QRectF(QPointF(0, 0), box));
        }
        // The corner in device pixels may be a fraction: 81 at ratio 1.5 is 121.5, so the picture
        // may start at 121 or at 122.
        const QPointF corner = QPointF(at) * ratio;
        const bool unscaled = shown_unscaled_at(canvas, picture.convertToFormat(QImage::Format_RGB32),
                                                QPoint(int(std::floor(corner.x())), int(std::floor(corner.y()))))
                           || shown_unscaled_at(canvas, picture.convertToFormat(QImage::Format_RGB32),
                                                QPoint(int(std::ceil(corner.x())), int(std::ceil(corner.y()))));
        EXPECT_TRUE(unscaled);
    }
}

TEST_F(PageDevicePixels, ACacheEntryIsForOneRatioOnly)
{
    write_png(episode("Orvel 1") / "1-1.png", varied_picture({40, 30}));
    set_episode(QStringLiteral("Orvel 1"), {"1-1.png"});
    app().content->resize(900, 480);
    app()._render_current_page();
    wait_for_pictures();
    const qreal ratio = app().canvas->devicePixelRatioF();
    // The key holds the box in logical units, 900x480 less 20 each way, with the ratio beside it.
    // The same box at another ratio needs other pixels and must not find this entry.
    EXPECT_TRUE(app()._image_cache->contains({QStringLiteral("Orvel 1"), "1-1.png", {880, 460}, ratio}));
    EXPECT_FALSE(app()._image_cache->contains({QStringLiteral("Orvel 1"), "1-1.png", {880, 460}, ratio + 0.5}));
}

TEST_F(PageDevicePixels, AMoveToAnotherScreenDrawsThePageAgain)
{
    set_episode(QStringLiteral("Extras"), {"a"});
    app().content->resize(900, 480);
    app().page_label->setText(QStringLiteral("untouched"));
    // The event is sent straight to the canvas, so the test needs no second screen. `sendEvent`
    // returns after the event is handled, and the label can be read at once.
    QEvent screen_changed(QEvent::ScreenChangeInternal);
    QCoreApplication::sendEvent(app().canvas, &screen_changed);
    EXPECT_EQ(app().page_label->text(), QString::fromUtf8("Extras \u2014 Page 1/1"));
}

}  // namespace
