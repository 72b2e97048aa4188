#include "viewer/pictures/png/png_file_window.h"

#include <algorithm>
#include <cstring>

namespace {

// Large enough that a read costs little next to inflating it, small enough to stay in cache.
constexpr std::size_t WINDOW_BYTES = 64 * 1024;

}  // namespace

PngFileWindow::PngFileWindow(const RegularFile& file) : file_(file), buffer_(WINDOW_BYTES) {}

PngFileWindow::Bytes PngFileWindow::at(std::uint64_t offset, std::size_t wanted)
{
    if (offset < start_ || offset >= start_ + held_) {
        const std::int64_t read = file_.read_at(offset, buffer_.data(), buffer_.size());
        start_ = offset;
        held_ = read > 0 ? std::size_t(read) : 0;
        if (held_ == 0)
            return {};
    }
    const std::size_t from = std::size_t(offset - start_);
    return {buffer_.data() + from, std::min(wanted, held_ - from)};
}

bool PngFileWindow::read(std::uint64_t offset, std::uint8_t* out, std::size_t length)
{
    // A read as large as the buffer gains nothing from it: straight to its place, without a copy.
    if (length >= buffer_.size())
        return file_.read_at(offset, out, length) == std::int64_t(length);
    for (std::size_t done = 0; done < length;) {
        const Bytes bytes = at(offset + done, length - done);
        if (bytes.length == 0)
            return false;
        std::memcpy(out + done, bytes.data, bytes.length);
        done += bytes.length;
    }
    return true;
}
