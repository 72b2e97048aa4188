#include "viewer/pictures/shrink/row_handoff.h"

#include <algorithm>

namespace {

// Rows are published a few at a time: waking the shrinking threads for every row would cost the
// decoding thread a system call per row.
constexpr std::uint64_t PUBLISH_BATCH = 8;

}  // namespace

RowHandoff::RowHandoff(std::uint8_t* storage, std::size_t row_bytes, int slots, int readers)
    : storage_(storage), row_bytes_(row_bytes), slots_(std::uint64_t(slots)), readers_(std::size_t(readers))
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

// With the mutex held.
void RowHandoff::publish_filled()
{
    published_ = filled_;
    see_room();
    for (Reader& reader : readers_)
        if (reader.wanted && (reader.wanted <= published_ || finished_))
            reader.arrived.notify_one();
}

// Takes the mutex only once the room last seen is used up, since the readers contend for it.
std::uint8_t* RowHandoff::next_slot()
{
    if (filled_ < room_until_)
        return slot(filled_);
    std::unique_lock lock(mutex_);
    if (!room()) {
        publish_filled();  // the readers must see every row before room can come
        waiting_for_room_ = true;
        room_made_.wait(lock, [&] { return abandoned_ || room(); });
        waiting_for_room_ = false;
    }
    see_room();
    return abandoned_ ? nullptr : slot(filled_);
}

void RowHandoff::publish()
{
    if (++filled_ % PUBLISH_BATCH == 0) {
        const std::lock_guard lock(mutex_);
        publish_filled();
    }
}

void RowHandoff::finish()
{
    const std::lock_guard lock(mutex_);
    finished_ = true;
    publish_filled();
}

std::uint64_t RowHandoff::wait_for(int reader, std::uint64_t count)
{
    Reader& me = readers_[std::size_t(reader)];
    std::unique_lock lock(mutex_);
    me.wanted = count;
    me.arrived.wait(lock, [&] { return abandoned_ || finished_ || published_ >= count; });
    me.wanted = 0;
    return !abandoned_ && published_ >= count ? published_ : 0;
}

void RowHandoff::release_below(int reader, std::uint64_t row)
{
    const std::lock_guard lock(mutex_);
    readers_[std::size_t(reader)].released = row;
    all_released_ = std::min_element(readers_.begin(), readers_.end(), [](const Reader& a, const Reader& b) {
                        return a.released < b.released;
                    })->released;
    // filled_ is read only while the decoding side waits, having written it before taking the mutex.
    if (waiting_for_room_ && room())
        room_made_.notify_one();
}

void RowHandoff::abandon()
{
    const std::lock_guard lock(mutex_);
    abandoned_ = true;
    for (Reader& reader : readers_)
        reader.arrived.notify_one();
    room_made_.notify_one();
}
