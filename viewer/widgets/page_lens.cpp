/*
 * Draws a stack of pictures over a plain ground, with an outline on top. Each show_layers call
 * replaces the whole stack and asks for a repaint, which reads it back.
 */
#include "viewer/widgets/page_lens.h"

#include "viewer/rules/viewer_constants.h"

#include <QPainter>

PageLens::PageLens(QWidget* viewport) : QWidget(viewport)
{
    setObjectName(QStringLiteral("page_lens"));
    setAccessibleName(QStringLiteral("Lens"));
    // The pointer's moves go on to the canvas, which moves the lens.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void PageLens::show_layers(QRect geometry, std::vector<Layer> layers)
{
    layers_ = std::move(layers);
    setGeometry(geometry);
    show();
    raise();
    update();
}

void PageLens::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(QString::fromLatin1(BOX_COLOUR)));
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Later layers cover earlier ones. The source rectangle counts the picture's own pixels,
    // whatever its device pixel ratio.
    for (const Layer& layer : layers_)
        painter.drawPixmap(layer.target, layer.image, QRectF(QPointF(0, 0), layer.image.size()));
    painter.setPen(QColor(QString::fromLatin1(CANVAS_COLOUR)));
    // A thin pen draws the right and bottom edges one pixel beyond the rectangle, which would fall
    // outside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
