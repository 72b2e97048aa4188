#include "app/platform/large_buffer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

constexpr std::size_t MIB = std::size_t(1) << 20;

// Under AddressSanitizer a byte outside what was asked for would be reported.
TEST(LargeBuffer, HoldsEveryByteAskedForWhateverItsSize)
{
    for (const std::size_t bytes : {std::size_t(0), std::size_t(1), 2 * MIB - 1, 2 * MIB, 2 * MIB + 1, 9 * MIB + 7}) {
        const LargeBuffer buffer = large_buffer(bytes);
        ASSERT_NE(buffer, nullptr) << bytes;
        std::memset(buffer.get(), 0x5a, bytes);
        if (bytes > 0) {
            EXPECT_EQ(buffer[0], 0x5a) << bytes;
            EXPECT_EQ(buffer[bytes - 1], 0x5a) << bytes;
        }
    }
}

}  // namespace
