/*
 * Runs a decoder thread that fills rows against a reader that takes them in order, and checks that
 * a row keeps its bytes until it is released. The producer asks for a slot, fills it, publishes it
 * and finishes after the last one; the reader takes rows and gives them back oldest first. Two
 * more tests abandon the exchange while one side may be waiting and expect that side to get a null
 * pointer.
 */
#include "viewer/pictures/row_handoff.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t ROW_BYTES = 16;

// Rows fewer than 251 apart differ, so a slot reused 4 or 100 rows later shows a changed mark; row
// 251 is marked 0 again.
std::uint8_t mark(int row) { return std::uint8_t(row % 251); }

void decode_marked_rows(RowHandoff& rows, int count)
{
    for (int y = 0; y < count; ++y) {
        std::uint8_t* slot = rows.next_slot();
        ASSERT_NE(slot, nullptr);
        std::fill_n(slot, ROW_BYTES, mark(y));
        rows.publish();
    }
    // Lets the reader's loop end: next_row() gives null once the published rows are used up.
    rows.finish();
}

// Holds up to `window` rows read before releasing the oldest, checking that none changed while held.
int read_holding(RowHandoff& rows, int window)
{
    std::deque<std::pair<int, const std::uint8_t*>> held;
    int read = 0;
    while (const std::uint8_t* row = rows.next_row()) {
        held.emplace_back(read++, row);
        for (const auto& [index, bytes] : held)
            EXPECT_EQ(std::count(bytes, bytes + ROW_BYTES, mark(index)), std::ptrdiff_t(ROW_BYTES))
                << "row " << index << " overwritten while held";
        // The window must not exceed the slot count, or the decoder would wait for room while this
        // thread waits for a row. Rows still held when the loop ends are not released.
        if (int(held.size()) == window) {
            held.pop_front();
            rows.release();
        }
    }
    return read;
}

}  // namespace

TEST(RowHandoff, RowsReadAheadStayInPlaceUntilReleased)
{
    const struct {
        // {5, 5, 3} and {100, 60, 7} end before the window fills, so nothing is released; {1, 1,
        // 20} makes both threads take turns on one slot.
        int slots, window, rows;
    } cases[] = {{4, 4, 1000}, {8, 3, 1000}, {64, 1, 1000}, {5, 5, 3}, {1, 1, 20}, {100, 60, 7}};
    for (const auto& c : cases) {
        std::vector<std::uint8_t> storage(ROW_BYTES * std::size_t(c.slots));
        RowHandoff rows(storage.data(), ROW_BYTES, c.slots);
        // Declared after the storage and the handoff, so it is joined before either is destroyed.
        const std::jthread decoder([&] { decode_marked_rows(rows, c.rows); });
        EXPECT_EQ(read_holding(rows, c.window), c.rows) << c.slots << " slots, window " << c.window;
    }
}

TEST(RowHandoff, AbandoningWakesADecoderWaitingForRoom)
{
    std::vector<std::uint8_t> storage(2 * ROW_BYTES);
    RowHandoff rows(storage.data(), ROW_BYTES, 2);
    int filled = 0;
    {
        const std::jthread decoder([&] {
            while (std::uint8_t* slot = rows.next_slot()) {
                *slot = 1;
                rows.publish();
                ++filled;
            }
        });
        // Both rows are published once the decoder waits for room.
        ASSERT_NE(rows.next_row(), nullptr);
        // Neither row is released, so no third slot comes free and the count stays at 2.
        ASSERT_NE(rows.next_row(), nullptr);
        rows.abandon();
    }
    // The closing brace above has joined the decoder, so the plain int can be read without a lock.
    EXPECT_EQ(filled, 2);
    EXPECT_EQ(rows.next_row(), nullptr);
}

TEST(RowHandoff, AbandoningWakesAShrinkerWaitingForRows)
{
    std::vector<std::uint8_t> storage(ROW_BYTES);
    RowHandoff rows(storage.data(), ROW_BYTES, 1);
    // Starts non-null, so a null afterwards can come only from next_row().
    const std::uint8_t* row = &storage[0];
    {
        const std::jthread shrinker([&] { row = rows.next_row(); });
        // May run before or after the shrinker starts to wait; both orders have to end in null.
        rows.abandon();
    }
    EXPECT_EQ(row, nullptr);
    EXPECT_EQ(rows.next_slot(), nullptr);
}
