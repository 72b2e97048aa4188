#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <stop_token>
#include <utility>

// Lets decodes that run side by side hold no more than a budget of bytes in all: a decode waits
// until what the others hold leaves room for its own cost, or until it would be alone, so that a
// picture above the budget still gets decoded, by itself. Any thread.
class DecodeGate {
public:
    explicit DecodeGate(std::uint64_t budget) : budget_(budget) {}
    DecodeGate(const DecodeGate&) = delete;
    DecodeGate& operator=(const DecodeGate&) = delete;

    // Held while a decode runs; gives its bytes back when it goes.
    class Ticket {
    public:
        Ticket(Ticket&& other) noexcept : gate_(std::exchange(other.gate_, nullptr)), bytes_(other.bytes_) {}
        Ticket& operator=(Ticket&&) = delete;
        ~Ticket();

    private:
        friend class DecodeGate;
        Ticket(DecodeGate* gate, std::uint64_t bytes) : gate_(gate), bytes_(bytes) {}
        DecodeGate* gate_;
        std::uint64_t bytes_;
    };

    // Waits for room for `bytes`; none when a stop is asked for first.
    std::optional<Ticket> enter(std::uint64_t bytes, const std::stop_token& stop);
    std::uint64_t held() const;

private:
    void leave(std::uint64_t bytes);

    const std::uint64_t budget_;
    mutable std::mutex mutex_;
    std::condition_variable_any room_;
    std::uint64_t held_ = 0;
    int inside_ = 0;
};
