#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

// Rows passed from the thread that decodes a picture to the threads that shrink it, through a ring of
// slots that each hold one row. Each shrinking thread (a reader) reads any published rows it has not
// released, where they lie; a slot is filled again only once every reader has released its row.
class RowHandoff {
public:
    RowHandoff(std::uint8_t* storage, std::size_t row_bytes, int slots, int readers = 1);

    // Decoding side. The slot for the next row, waiting while every slot holds a row some reader
    // still needs; null once a reader has given up.
    std::uint8_t* next_slot();
    void publish();
    // No more rows: the readers take those published and stop.
    void finish();

    // Shrinking side. Waits until the first `count` rows are published and returns how many are;
    // 0 when they never will be: the decoding side gave up, or finished with fewer.
    std::uint64_t wait_for(int reader, std::uint64_t count);
    // A published row that this reader has not released.
    const std::uint8_t* row(std::uint64_t index) const { return slot(index); }
    // This reader needs none of the rows before `row` any more; ALL_ROWS once it needs no row at all.
    void release_below(int reader, std::uint64_t row);
    static constexpr std::uint64_t ALL_ROWS = UINT64_MAX;

    // Either side: stop the others at once.
    void abandon();

private:
    // Each reader waits on its own, so that a few published rows wake only those who wait for them.
    struct Reader {
        std::uint64_t released = 0;
        std::uint64_t wanted = 0;  // the count of rows it waits for; 0 while it does not wait
        std::condition_variable arrived;
    };

    std::uint8_t* slot(std::uint64_t index) const;
    void publish_filled();
    bool room() const;
    void see_room();

    std::uint8_t* storage_;
    std::size_t row_bytes_;
    std::uint64_t slots_;
    std::mutex mutex_;
    std::condition_variable room_made_;  // the decoding side waits here
    std::uint64_t filled_ = 0;           // decoding side only: rows written, published or not
    std::uint64_t room_until_ = 0;       // decoding side only: rows may be written below this, as last seen
    std::uint64_t published_ = 0;
    std::vector<Reader> readers_;
    std::uint64_t all_released_ = 0;     // by every reader
    bool waiting_for_room_ = false;
    bool finished_ = false;
    bool abandoned_ = false;
};
