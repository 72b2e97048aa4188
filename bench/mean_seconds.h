#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

// Runs a benchmark's loop and returns the mean wall-clock seconds of one step, so that a summary
// can divide one benchmark by another.
template <typename Step>
double mean_seconds(benchmark::State& state, Step step)
{
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        step();
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / double(state.iterations());
}
