#pragma once

// Turns wheel movement into whole page steps. A mouse notch is 120 units of angle; a touchpad sends
// many smaller amounts, which count only once they add up to a notch, and never as two pages for
// one. Turning the other way starts afresh, so a hand that wavers turns nothing.
class WheelSteps {
public:
    static constexpr int NOTCH = 120;

    // Adds one wheel event's angle (positive: away from the reader) and gives the whole notches it
    // completes, signed the same way.
    int add(int angle);

private:
    int pending_ = 0;
};
