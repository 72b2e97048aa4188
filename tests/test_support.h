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

// Creates every episode folder under base, so that the program creates nothing and shows no
// "Folders created" box.
void make_episode_folders(const std::filesystem::path& base);

// Turns an existing folder into one that cannot be listed. Permissions do not stop root, so for
// root the folder becomes a link to a kernel folder that refuses listing. Returns false where no
// such folder can be made, so the caller can skip.
bool make_unlistable(const std::filesystem::path& folder);
