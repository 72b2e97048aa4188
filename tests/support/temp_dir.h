#pragma once

#include <QByteArray>

#include <filesystem>
#include <string>

// A fresh temporary directory, removed with everything in it when the fixture goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

void write_file(const std::filesystem::path& path, const QByteArray& bytes);
// The whole file, or nothing when it cannot be read.
QByteArray read_bytes(const std::filesystem::path& path);
