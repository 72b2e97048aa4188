/*
 * Checks how DecodeGate shares a byte budget among decodes that run at once. Each Entering plays
 * one decode on its own thread: it asks the gate for bytes, reports whether it got in, and then
 * holds its ticket until it is told to leave, is stopped or is destroyed. The tests line up
 * several of them against one gate and look at who waits, who gets in and what the gate still
 * holds.
 */
#include "viewer/pictures/decode_gate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Tries to enter on a thread of its own, which waits there until it is let in or stopped.
class Entering {
public:
    Entering(DecodeGate& gate, std::uint64_t bytes)
        : thread_([this, &gate, bytes](std::stop_token stop) {
              // The ticket is a local of the thread, so its bytes stay taken for as long as the
              // thread runs and go back when the function returns.
              std::optional<DecodeGate::Ticket> ticket = gate.enter(bytes, stop);
              entered_ = ticket.has_value();
              // Set after entered_, so whoever finds the future ready reads the final answer.
              done_.set_value();
              std::unique_lock lock(mutex_);
              leave_.wait(lock, stop, [&] { return leaving_; });
          })
    {
    }
    // Whether it got in, once it has; none while it still waits after a while.
    std::optional<bool> entered(std::chrono::milliseconds patience = 5s)
    {
        // Waiting does not use up the future, so a test may ask again after a first call gave
        // none.
        if (result_.wait_for(patience) != std::future_status::ready)
            return std::nullopt;
        return entered_.load();
    }
    void leave()
    {
        {
            // Without the lock, the notification could fall between the thread's check of leaving_
            // and its sleep, and be lost.
            const std::lock_guard lock(mutex_);
            leaving_ = true;
        }
        leave_.notify_all();
    }
    // Ends whichever wait the thread is in: the one at the gate or the one for leave().
    void stop() { thread_.request_stop(); }

private:
    std::promise<void> done_;
    std::future<void> result_ = done_.get_future();
    std::atomic<bool> entered_ = false;
    std::mutex mutex_;
    std::condition_variable_any leave_;
    bool leaving_ = false;
    // Being last, it starts once the members it uses exist, and its destructor stops and joins the
    // thread before they go.
    std::jthread thread_;  // last
};

TEST(DecodeGate, DecodesShareTheBudgetAndOneAboveItStillGoesInAlone)
{
    // With a budget of 100, 40 + 30 + 30 fits exactly and 40 + 30 + 31 is one byte too many.
    const struct {
        const char* what;
        std::vector<std::uint64_t> inside;
        std::uint64_t next;
        bool waits;
    } cases[] = {
        {"room left", {40, 30}, 30, false},
        {"no room left", {40, 30}, 31, true},
        {"above the budget, with others inside", {10}, 150, true},
        {"above the budget, alone", {}, 150, false},
        {"costing nothing", {100}, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DecodeGate gate(100);
        std::vector<std::unique_ptr<Entering>> inside;
        for (std::uint64_t bytes : c.inside) {
            inside.push_back(std::make_unique<Entering>(gate, bytes));
            ASSERT_EQ(inside.back()->entered(), true);
        }
        // Declared after the gate and those inside, so it is destroyed first and the gate outlives
        // every thread using it.
        Entering next(gate, c.next);
        if (!c.waits) {
            EXPECT_EQ(next.entered(), true);
            continue;
        }
        EXPECT_EQ(next.entered(100ms), std::nullopt) << "waits";
        for (auto& decode : inside)
            decode->leave();
        EXPECT_EQ(next.entered(), true) << "goes in once the others leave";
        next.leave();
    }
}

TEST(DecodeGate, AStopEndsTheWaitWithoutEnteringAndLeavingGivesTheBytesBack)
{
    DecodeGate gate(100);
    auto first = std::make_unique<Entering>(gate, 80);
    ASSERT_EQ(first->entered(), true);
    EXPECT_EQ(gate.held(), 80u);
    Entering waiting(gate, 50);
    EXPECT_EQ(waiting.entered(100ms), std::nullopt);
    waiting.stop();
    EXPECT_EQ(waiting.entered(), false);
    first->leave();
    // Joins the thread, so the ticket is surely gone before held() is read; leave() alone just
    // asks it to go.
    first.reset();
    EXPECT_EQ(gate.held(), 0u);
}

}  // namespace
