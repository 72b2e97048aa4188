/*
 * Passes lines from callers to a descriptor through a bounded queue and one writer thread. The
 * mutex guards the queue and its counters, and one condition variable serves both directions: it
 * wakes the writer for new lines or stopping, and the destructor when bytes have drained. The
 * writer lets go of the mutex while it writes, so callers can go on queueing.
 */
#include "app/rules/log_echo.h"

#include "app/platform/output_stream.h"

#include <chrono>

namespace {

// How long a blocked writer waits between looks at whether it has been given up.
constexpr auto WAIT_INTERVAL = std::chrono::milliseconds(50);
constexpr auto EXIT_WAIT = std::chrono::seconds(1);

}  // namespace

LogEcho::LogEcho(int fd, std::size_t capacity) : fd_(fd), capacity_(capacity), writer_([this] { run_writer(); }) {}

LogEcho::~LogEcho()
{
    {
        std::unique_lock lock(mutex_);
        if (skipped_ > 0)
            queue_skipped_notice();
        stopping_ = true;
        changed_.notify_all();
        // Waits on the byte count and not on the queue, because the line being written has already
        // left the queue but is still counted.
        if (!changed_.wait_for(lock, EXIT_WAIT, [this] { return queued_bytes_ == 0; }))
            abandoned_ = true;
    }
    writer_.join();
}

void LogEcho::write_line(std::string line)
{
    line += '\n';
    const std::lock_guard lock(mutex_);
    // With nothing waiting, a line of any size is accepted; otherwise one longer than the capacity
    // could never get out.
    if (queued_bytes_ > 0 && queued_bytes_ + line.size() > capacity_) {
        ++skipped_;
        return;
    }
    if (skipped_ > 0)
        queue_skipped_notice();
    queued_bytes_ += line.size();
    queue_.push_back(std::move(line));
    changed_.notify_all();
}

void LogEcho::queue_skipped_notice()
{
    std::string notice = "[Log] " + std::to_string(skipped_) + " lines skipped: standard output was not being read\n";
    skipped_ = 0;
    queued_bytes_ += notice.size();
    queue_.push_back(std::move(notice));
}

void LogEcho::run_writer()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return !queue_.empty() || stopping_; });
        if (queue_.empty())
            return;
        const std::string line = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        const bool written = write_unless_abandoned(line);
        lock.lock();
        queued_bytes_ -= line.size();
        changed_.notify_all();
        if (!written)
            return;
    }
}

bool LogEcho::write_unless_abandoned(const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        // Read without the mutex, which is why the flag is atomic.
        if (abandoned_)
            return false;
        const std::int64_t count = write_with_wait(fd_, bytes.data() + done, bytes.size() - done, WAIT_INTERVAL);
        // A failed write counts as done, so the writer keeps draining the queue and the destructor
        // need not wait out its second.
        if (count < 0)
            return true;
        done += std::size_t(count);
    }
    return true;
}
