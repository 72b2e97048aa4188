#pragma once

#include <exception>
#include <functional>
#include <utility>
#include <vector>

// What each of a shrink's threads threw, kept until all are joined, when the one to report is chosen:
// the lowest-numbered thread's.
class ShrinkFailures {
public:
    // `stop_all` makes every other thread stop soon once one has failed.
    ShrinkFailures(int threads, std::function<void()> stop_all)
        : failures_(std::size_t(threads)), stop_all_(std::move(stop_all))
    {
    }

    // Called on thread `index` only. Runs `work`; what it throws is that thread's failure.
    template <class Work>
    void run(int index, Work work) noexcept
    {
        try {
            work();
        } catch (...) {
            failures_[std::size_t(index)] = std::current_exception();
            stop_all_();
        }
    }

    // Once every thread is joined.
    void rethrow_first() const
    {
        for (const std::exception_ptr& failure : failures_)
            if (failure)
                std::rethrow_exception(failure);
    }

private:
    std::vector<std::exception_ptr> failures_;
    std::function<void()> stop_all_;
};
