#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>

// Rows passed from the thread that decodes a picture to the one that shrinks it, through a ring of
// slots that each hold one row. The shrinking side may hold several rows read at once, and reads
// them where they lie.
class RowHandoff {
public:
    RowHandoff(std::uint8_t* storage, std::size_t row_bytes, int slots);

    // Decoding side. The slot for the next row, waiting while every slot is still unread;
    // null once the shrinking side has given up.
    std::uint8_t* next_slot();
    void publish();
    // No more rows: the shrinking side takes those published and stops.
    void finish();

    // Shrinking side. The next published row not yet read, waiting for it; null when the rows are
    // over or the decoding side has given up. Rows read stay in place until released.
    const std::uint8_t* next_row();
    // The oldest row read is no longer needed: its slot may be filled again.
    void release();

    // Either side: stop the other at once.
    void abandon();

private:
    std::uint8_t* slot(std::uint64_t index) const;
    void commit_filled();

    std::uint8_t* storage_;
    std::size_t row_bytes_;
    std::uint64_t slots_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::uint64_t filled_ = 0;     // decoding side only: rows written, published or not
    std::uint64_t published_ = 0;
    std::uint64_t read_ = 0;       // shrinking side only
    std::uint64_t released_ = 0;
    bool finished_ = false;
    bool abandoned_ = false;
};
