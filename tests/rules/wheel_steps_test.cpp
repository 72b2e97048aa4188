/*
 * Feeds wheel angles one at a time to a WheelSteps and compares the step that each gives: 120
 * makes one step, the sign is its direction, and smaller movements add up.
 */
#include "viewer/rules/wheel_steps.h"

#include <gtest/gtest.h>

#include <vector>

TEST(WheelSteps, WholeNotchesOnlyAndNeverTwoForOne)
{
    // For 90, 90, 60 the sum reaches 180 at the second angle, which gives a step and leaves 60;
    // the last 60 completes another.
    const struct {
        const char* what;
        std::vector<int> angles;
        std::vector<int> steps;
    } cases[] = {
        {"a notch each way", {120, -120}, {1, -1}},
        {"a touchpad's pieces add up", {30, 30, 30, 30}, {0, 0, 0, 1}},
        {"what is left over counts on", {90, 90, 60}, {0, 1, 1}},
        {"a change of direction starts afresh", {100, -30, 100}, {0, 0, 0}},
        {"two notches at once", {-240}, {-2}},
        {"no movement", {0, 0}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs its own wheel, since the remainder is kept between calls.
        WheelSteps wheel;
        std::vector<int> steps;
        for (const int angle : c.angles)
            steps.push_back(wheel.add(angle));
        EXPECT_EQ(steps, c.steps);
    }
}
