/*
 * Gathers wheel angles until they make whole notches.
 */
#include "viewer/rules/wheel_steps.h"

int WheelSteps::add(int angle)
{
    if ((angle > 0 && pending_ < 0) || (angle < 0 && pending_ > 0))
        pending_ = 0;
    pending_ += angle;
    // Division rounds towards zero: -150 gives -1 and leaves -30 pending.
    const int steps = pending_ / NOTCH;
    pending_ -= steps * NOTCH;
    return steps;
}
