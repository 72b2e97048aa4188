/*
 * Opens a PNG's file, turning a failed open's error text into an exception.
 */
#include "viewer/pictures/png_source.h"

#include <stdexcept>
#include <utility>

RegularFile open_png_file(const std::filesystem::path& file)
{
    OpenedFile opened = open_regular_file(file);
    if (!opened.file)
        throw std::runtime_error(opened.error);
    return std::move(*opened.file);
}
