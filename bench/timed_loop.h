#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

// Runs the benchmark's loop and returns the mean seconds of one step, so that a summary can divide
// one benchmark's figure by another's from the same run.
template <typename Step>
double seconds_per_step(benchmark::State& state, Step step)
{
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        step();
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / double(state.iterations());
}
