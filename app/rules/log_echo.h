#pragma once

// Kept free of Qt: a plain byte pipe to a file descriptor.

#include "app/rules/constants.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

// Echoes log lines to a file descriptor from a thread of its own, so that a reader who stops
// reading (a full pipe) can never stall the caller. At most `capacity` bytes wait in the queue;
// lines beyond that are dropped and counted, and a line saying how many follows once there is
// room again. The descriptor is borrowed, never closed.
class LogEcho {
public:
    // A mebibyte holds the longest line a realistic episode produces (an ignored list of some 20,000
    // names is about 270 KB) several times over, and is nothing next to the memory log.
    static constexpr std::size_t DEFAULT_CAPACITY = MIB;

    explicit LogEcho(int fd, std::size_t capacity = DEFAULT_CAPACITY);
    // Gives the writer up to a second to write what is queued, then leaves the rest.
    ~LogEcho();
    LogEcho(const LogEcho&) = delete;
    LogEcho& operator=(const LogEcho&) = delete;

    // Queues the line; a line break is added. Returns at once.
    void write_line(std::string line);

private:
    void queue_skipped_notice();
    void run_writer();
    // False when the echo was abandoned before the bytes were out; a failing output drops them.
    bool write_unless_abandoned(const std::string& bytes);

    const int fd_;
    const std::size_t capacity_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::string> queue_;
    std::size_t queued_bytes_ = 0;
    std::size_t skipped_ = 0;
    bool stopping_ = false;
    std::atomic<bool> abandoned_ = false;
    std::thread writer_;
};
