#include "viewer/pictures/row_handoff.h"

#include <algorithm>

namespace {

// Rows are published a few at a time: waking the shrinking threads for every row would cost the
// decoding thread a system call per row.
constexpr std::uint64_t PUBLISH_BATCH = 8;

}  // namespace

RowHandoff::RowHandoff(std::uint8_t* storage, std::size_t row_bytes, int slots, int readers)
    : storage_(storage), row_bytes_(row_bytes), slots_(std::uint64_t(slots)), released_(std::size_t(readers), 0)
{
}

std::uint8_t* RowHandoff::slot(std::uint64_t index) const
{
    return storage_ + std::size_t(index % slots_) * row_bytes_;
}

bool RowHandoff::room() const
{
    return filled_ - std::min(filled_, all_released_) < slots_;
}

void RowHandoff::see_room()
{
    room_until_ = abandoned_ ? 0 : std::max(all_released_, all_released_ + slots_);
}

// Takes the mutex only once the room last seen is used up, since the readers contend for it.
std::uint8_t* RowHandoff::next_slot()
{
    if (filled_ < room_until_)
        return slot(filled_);
    std::unique_lock lock(mutex_);
    if (!room()) {
        published_ = filled_;  // the readers must see every row before room can come
        changed_.notify_all();
        changed_.wait(lock, [&] { return abandoned_ || room(); });
    }
    see_room();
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
        see_room();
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

std::uint64_t RowHandoff::wait_for(std::uint64_t count)
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return abandoned_ || finished_ || published_ >= count; });
    return !abandoned_ && published_ >= count ? published_ : 0;
}

void RowHandoff::release_below(int reader, std::uint64_t row)
{
    {
        const std::lock_guard lock(mutex_);
        released_[std::size_t(reader)] = row;
        const std::uint64_t lowest = *std::min_element(released_.begin(), released_.end());
        if (lowest == all_released_)
            return;
        all_released_ = lowest;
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
