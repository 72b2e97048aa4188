#include "viewer/page_image.h"

#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace {

QSize fitted_size(QSize picture, QSize box)
{
    if (picture.width() <= box.width() && picture.height() <= box.height())
        return picture;
    const double scale = std::min(double(box.width()) / picture.width(), double(box.height()) / picture.height());
    return {std::max(1, int(std::lround(picture.width() * scale))), std::max(1, int(std::lround(picture.height() * scale)))};
}

}  // namespace

ScaledPageImage load_scaled_page_image(const std::filesystem::path& file, QSize box)
{
    QImageReader reader(QString::fromStdString(file.string()));
    QImage picture = reader.read();
    if (picture.isNull())
        return {std::nullopt, reader.errorString()};
    const QSize size = fitted_size(picture.size(), box);
    if (size != picture.size())
        picture = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return {QPixmap::fromImage(std::move(picture)), QString()};
}
