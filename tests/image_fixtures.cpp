/*
 * Builds one-colour pictures and saves pictures as PNG; a failed save ends write_png, not its
 * caller.
 */
#include "tests/image_fixtures.h"

#include <gtest/gtest.h>

void write_png(const std::filesystem::path& path, const QImage& image)
{
    ASSERT_TRUE(image.save(QString::fromStdString(path.string()), "PNG")) << path;
}

QImage solid_image(int w, int h, QColor colour)
{
    QImage image(w, h, QImage::Format_RGBA8888);
    image.fill(colour);
    return image;
}
