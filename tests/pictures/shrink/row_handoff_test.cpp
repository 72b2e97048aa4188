/*
 * Tests a ring of row slots that one decoding thread fills and one or more readers read in place.
 * The decoder repeats next_slot, fill and publish, then calls finish; a reader repeats wait_for,
 * row and release_below. A slot may be filled again only once every reader has released its row,
 * and the bytes written tell which row they belong to, so early reuse shows as a wrong mark.
 * Abandoning has to end the waiting on both sides.
 */
#include "viewer/pictures/shrink/row_handoff.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

constexpr std::size_t ROW_BYTES = 16;

// 251 is prime and larger than any ring used here, so the row that next takes a slot carries a
// different mark from the one it replaces.
std::uint8_t mark(std::uint64_t row) { return std::uint8_t(row % 251); }

void decode_marked_rows(RowHandoff& rows, int count)
{
    for (int y = 0; y < count; ++y) {
        std::uint8_t* slot = rows.next_slot();
        ASSERT_NE(slot, nullptr);
        std::fill_n(slot, ROW_BYTES, mark(std::uint64_t(y)));
        rows.publish();
    }
    // Without this a reader would wait forever for the row after the last one.
    rows.finish();
}

// Reads every row, holding up to `window` before releasing the oldest, checking that none changed
// while held.
int read_holding(RowHandoff& rows, int reader, int window)
{
    std::uint64_t read = 0;
    // wait_for takes a number of rows, not an index: asking for read + 1 rows makes row(read)
    // available.
    while (rows.wait_for(reader, read + 1)) {
        ++read;
        // Checks all the rows still held: with a window of 5, rows 0 and 1 after two reads, and
        // rows 2 to 6 after seven. The min keeps the unsigned subtraction from wrapping.
        for (std::uint64_t index = read - std::min<std::uint64_t>(read, std::uint64_t(window)); index < read; ++index) {
            const std::uint8_t* bytes = rows.row(index);
            EXPECT_EQ(std::count(bytes, bytes + ROW_BYTES, mark(index)), std::ptrdiff_t(ROW_BYTES))
                << "row " << index << " overwritten while reader " << reader << " held it";
        }
        // Keeps window - 1 rows: after seven reads with a window of 5, rows below 3 go and 3 to 6
        // stay. Holding one more would leave a ring of exactly `window` slots full, with decoder
        // and reader waiting for each other.
        if (read >= std::uint64_t(window))
            rows.release_below(reader, read - std::uint64_t(window) + 1);
    }
    return int(read);
}

}  // namespace

TEST(RowHandoff, RowsReadAheadStayInPlaceUntilEveryReaderReleasedThem)
{
    // No window is larger than its ring, as that would block for good. In 5 slots with 3 rows, and
    // in 100 with 7, the rows end before a window fills, so nothing is released at all.
    const struct {
        int slots, rows;
        std::vector<int> windows;  // one reader for each
    } cases[] = {{4, 1000, {4}},          {8, 1000, {3}},         {64, 1000, {1}},       {5, 3, {5}},
                 {1, 20, {1}},            {100, 7, {60}},         {6, 1000, {1, 6}},     {9, 1000, {2, 9, 5}},
                 {12, 2000, {1, 1, 1, 1, 1, 1, 1, 12}}, {3, 500, {3, 3, 3, 3}}};
    for (const auto& c : cases) {
        std::vector<std::uint8_t> storage(ROW_BYTES * std::size_t(c.slots));
        RowHandoff rows(storage.data(), ROW_BYTES, c.slots, int(c.windows.size()));
        std::vector<int> read(c.windows.size());
        {
            // The threads join at the end of this block, so the counts are complete when checked.
            // Each reader writes only its own element.
            std::vector<std::jthread> readers;
            for (std::size_t r = 0; r < c.windows.size(); ++r)
                readers.emplace_back([&, r] { read[r] = read_holding(rows, int(r), c.windows[r]); });
            decode_marked_rows(rows, c.rows);
        }
        for (std::size_t r = 0; r < c.windows.size(); ++r)
            EXPECT_EQ(read[r], c.rows) << c.slots << " slots, reader " << r << " of " << c.windows.size();
    }
}

TEST(RowHandoff, AReaderThatNeedsNoMoreRowsNeverHoldsTheOthersBack)
{
    std::vector<std::uint8_t> storage(2 * ROW_BYTES);
    RowHandoff rows(storage.data(), ROW_BYTES, 2, 2);
    // Reader 1 never runs. Without this release its unread rows would fill both slots and stop the
    // decoder after two rows.
    rows.release_below(1, RowHandoff::ALL_ROWS);
    int read = 0;
    {
        const std::jthread reader([&] { read = read_holding(rows, 0, 2); });
        decode_marked_rows(rows, 100);
    }
    EXPECT_EQ(read, 100);
}

TEST(RowHandoff, AbandoningWakesADecoderWaitingForRoom)
{
    std::vector<std::uint8_t> storage(2 * ROW_BYTES);
    RowHandoff rows(storage.data(), ROW_BYTES, 2);
    int filled = 0;
    {
        // Nobody releases a row, so the third next_slot has to wait until abandon makes it return
        // null.
        const std::jthread decoder([&] {
            while (std::uint8_t* slot = rows.next_slot()) {
                *slot = 1;
                rows.publish();
                ++filled;
            }
        });
        // Both rows are published once the decoder waits for room.
        ASSERT_TRUE(rows.wait_for(0, 2));
        rows.abandon();
    }
    EXPECT_EQ(filled, 2);
    // Even a row that was already published is refused after abandoning.
    EXPECT_FALSE(rows.wait_for(0, 1));
}

TEST(RowHandoff, AbandoningWakesShrinkersWaitingForRows)
{
    std::vector<std::uint8_t> storage(ROW_BYTES);
    RowHandoff rows(storage.data(), ROW_BYTES, 1, 3);
    // Starts at -1 so that a 0 proves that the wait returned false, and not that the thread left
    // no answer.
    std::vector<int> got(3, -1);
    {
        std::vector<std::jthread> shrinkers;
        for (std::size_t r = 0; r < got.size(); ++r)
            shrinkers.emplace_back([&, r] { got[r] = int(rows.wait_for(int(r), 1 + r)); });
        // This may come before or after a given thread begins to wait; in both cases its wait must
        // return false.
        rows.abandon();
    }
    EXPECT_EQ(got, std::vector<int>(3, 0));
    EXPECT_EQ(rows.next_slot(), nullptr);
}
