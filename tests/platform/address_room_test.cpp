/*
 * Checks that address_room_for tells whether so many bytes still fit under the limit on the
 * process's address space, by lowering that limit to just above what is in use.
 */
#include "app/platform/address_room.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <sys/resource.h>

namespace {

constexpr std::size_t MIB = std::size_t(1) << 20;

std::size_t address_space_in_use()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmSize:", 0) == 0)
            return std::stoul(line.substr(7)) * 1024;
    return 0;
}

TEST(AddressRoom, IsThereUnlessALimitOnTheAddressSpaceIsNearlyReached)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's shadow memory alone is larger than the limit";
#endif
    EXPECT_TRUE(address_room_for(64 * MIB));
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &before), 0);
    rlimit tight = before;
    // Leaves 4 MiB: enough for 1 MiB, too little for 16.
    tight.rlim_cur = address_space_in_use() + 4 * MIB;
    ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
    const bool small_room = address_room_for(MIB);
    const bool large_room = address_room_for(16 * MIB);
    // Restored before the expectations, so that reporting a failure has memory to work with.
    ASSERT_EQ(setrlimit(RLIMIT_AS, &before), 0);
    EXPECT_TRUE(small_room);
    EXPECT_FALSE(large_room);
}

}  // namespace
