/*
 * Keeps a single owner for each descriptor: a move leaves -1 behind, which means nothing to close.
 */
#include "app/platform/regular_file.h"

#include <system_error>
#include <utility>

RegularFile::RegularFile(RegularFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), identity_(other.identity_)
{
}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept
{
    // Moving onto itself would otherwise close the descriptor still in use.
    if (this != &other) {
        if (fd_ >= 0)
            close_descriptor(fd_);
        fd_ = std::exchange(other.fd_, -1);
        identity_ = other.identity_;
    }
    return *this;
}

RegularFile::~RegularFile()
{
    if (fd_ >= 0)
        close_descriptor(fd_);
}

bool is_regular_file_at(const std::filesystem::path& path)
{
    // Taking an error code keeps failures from throwing.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}
