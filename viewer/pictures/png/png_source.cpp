/*
 * Turns a failed open into an unreadable failure that carries the opener's own error text.
 */
#include "viewer/pictures/png/png.h"

#include <utility>

PngFile open_png_file(const std::filesystem::path& file)
{
    OpenedFile opened = open_regular_file(file);
    if (!opened.file)
        return {std::nullopt, {PictureFailure::Kind::unreadable, std::move(opened.error)}};
    return {std::move(opened.file), {}};
}
