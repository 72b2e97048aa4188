/*
 * Creates the demo's directories and writes its files, turning a failure into a DemoWriteError
 * that names the path. A PNG is encoded in memory first and then takes the same route as plain
 * bytes.
 */
#include "tools/demo_files.h"

#include <QBuffer>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

void make_demo_dir(const fs::path& dir)
{
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (!ec && !fs::is_directory(dir, ec))
        ec = std::make_error_code(std::errc::not_a_directory);
    if (ec)
        throw DemoWriteError("cannot create directory " + dir.string() + ": " + ec.message());
}

void write_demo_file(const fs::path& path, const QByteArray& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out)
        out.write(bytes.constData(), bytes.size());
    // Closing flushes what is still buffered, so a full disk shows in the check below instead of
    // passing unseen in the destructor.
    if (out)
        out.close();
    if (!out)
        throw DemoWriteError("cannot write file " + path.string() + ": " + std::strerror(errno));
}

void write_demo_png(const fs::path& path, const QImage& image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        throw DemoWriteError("cannot encode " + path.string() + " as PNG");
    write_demo_file(path, png);
}
