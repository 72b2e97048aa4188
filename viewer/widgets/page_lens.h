#pragma once

#include <QPixmap>
#include <QRectF>
#include <QWidget>

#include <vector>

// The square over the page that shows the part under the pointer enlarged ("page_lens"): a child of
// the canvas's viewport, drawing what the page view hands it, each picture scaled into its place.
class PageLens : public QWidget {
public:
    struct Layer {
        QPixmap image;
        QRectF target;  // in the lens, layout pixels
    };

    explicit PageLens(QWidget* viewport);

    void show_layers(QRect geometry, std::vector<Layer> layers);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<Layer> layers_;
};
