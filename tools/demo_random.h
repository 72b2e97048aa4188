#pragma once

#include <cstdint>

// A tiny xorshift generator: the same seed draws the same pictures on every machine.
class DemoRandom {
public:
    explicit DemoRandom(std::uint32_t seed) : state_(seed * 2654435761u + 1u) {}

    std::uint32_t next()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    double uniform(double lo, double hi) { return lo + (hi - lo) * (next() % 1000000u) / 1000000.0; }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }
    bool chance(double p) { return uniform(0, 1) < p; }

private:
    std::uint32_t state_;
};
