#include "viewer/pictures/row_handoff.h"

namespace {

// Rows are published a few at a time: waking the shrinking thread for every row would cost the
// decoding thread a system call per row.
constexpr std::uint64_t PUBLISH_BATCH = 8;

}  // namespace

RowHandoff::RowHandoff(std::uint8_t* storage, std::size_t row_bytes, int slots)
    : storage_(storage), row_bytes_(row_bytes), slots_(std::uint64_t(slots))
{
}

std::uint8_t* RowHandoff::slot(std::uint64_t index) const
{
    return storage_ + std::size_t(index % slots_) * row_bytes_;
}

std::uint8_t* RowHandoff::next_slot()
{
    std::unique_lock lock(mutex_);
    if (filled_ - released_ >= slots_) {
        published_ = filled_;  // the reader must see every unread row before room can come
        changed_.notify_all();
        changed_.wait(lock, [&] { return abandoned_ || filled_ - released_ < slots_; });
    }
    return abandoned_ ? nullptr : slot(filled_);
}

void RowHandoff::publish()
{
    if (++filled_ % PUBLISH_BATCH == 0)
        commit_filled();
}

void RowHandoff::commit_filled()
{
    {
        const std::lock_guard lock(mutex_);
        published_ = filled_;
    }
    changed_.notify_all();
}

void RowHandoff::finish()
{
    {
        const std::lock_guard lock(mutex_);
        published_ = filled_;
        finished_ = true;
    }
    changed_.notify_all();
}

const std::uint8_t* RowHandoff::next_row()
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return abandoned_ || finished_ || read_ < published_; });
    if (abandoned_ || read_ == published_)
        return nullptr;
    return slot(read_++);
}

void RowHandoff::release()
{
    {
        const std::lock_guard lock(mutex_);
        ++released_;
    }
    changed_.notify_all();
}

void RowHandoff::abandon()
{
    {
        const std::lock_guard lock(mutex_);
        abandoned_ = true;
    }
    changed_.notify_all();
}
