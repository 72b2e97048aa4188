/*
 * Checks the sound facility against the real system: it must report itself available, and asking
 * it to play a nonexistent file must return the error text directly.
 */
#include "intro_player/platform/sound_facility.h"
#include "tests/windows/windows_test_support.h"

#include <gtest/gtest.h>

namespace {

TEST(SoundFacility, IsAvailableWhereWinmmLoads)
{
    EXPECT_TRUE(platform_sound_facility().available);
}

TEST(SoundFacility, RefusesAMissingFileAtOnce)
{
    const SoundFacility& sound = platform_sound_facility();
    ASSERT_TRUE(sound.available);
    TempFolder folder;
    EXPECT_EQ(sound.play_async(folder / L"gone.wav"), "no such file");
    sound.stop();
}

}  // namespace
