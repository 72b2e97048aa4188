#pragma once

#include <QByteArray>
#include <QImage>

#include <filesystem>
#include <stdexcept>

// A directory or file of the demo that could not be made; carries the whole message.
class DemoWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

void make_demo_dir(const std::filesystem::path& dir);
void write_demo_file(const std::filesystem::path& path, const QByteArray& bytes);
void write_demo_png(const std::filesystem::path& path, const QImage& image);
