/*
 * Runs an inflate on a second thread through a ring of three windows. run() fills a window and
 * raises filled_; next() waits for that, hands the window out and raises taken_, which lets run()
 * go on. The bytes are written outside the mutex, as the two counts keep the threads on different
 * windows.
 */
#include "viewer/pictures/png/png_inflate_ahead.h"

#include <algorithm>
#include <exception>
#include <new>

PngInflateAhead::PngInflateAhead(PngInflate& inflate, std::size_t window, std::uint64_t total)
    : inflate_(inflate), window_(window), total_(total), buffer_(std::make_unique_for_overwrite<std::uint8_t[]>(WINDOWS * window))
{
    thread_ = std::jthread([this](std::stop_token stop) { run(stop); });
}

PngInflateAhead::~PngInflateAhead()
{
    thread_.request_stop();
    thread_.join();
}

// Called on the inflating thread.
PictureFailure PngInflateAhead::fill(std::uint64_t index)
{
    const std::uint64_t begin = index * window_;
    const auto length = std::size_t(std::min<std::uint64_t>(window_, total_ - begin));
    // An exception leaving the thread's function would end the program, so it becomes a failure
    // for next() to return.
    try {
        return inflate_.fill(buffer_.get() + (index % WINDOWS) * window_, length);
    } catch (const std::bad_alloc&) {
        return out_of_memory();
    } catch (const std::exception& e) {
        return {PictureFailure::Kind::out_of_resources, e.what()};
    }
}

void PngInflateAhead::run(const std::stop_token& stop)
{
    for (std::uint64_t index = 0; index * window_ < total_; ++index) {
        {
            // The window the taking thread holds, taken_ - 1, is not filled again until it asks for the next.
            std::unique_lock lock(mutex_);
            // With taken_ at 1 the caller holds window 0: window 2 may be filled, but 3 shares the
            // place of 0 and waits until taken_ is 2.
            if (!wake_.wait(lock, stop, [&] { return index + 1 < taken_ + WINDOWS; }))
                return;
        }
        PictureFailure failure = fill(index);
        const bool failed = bool(failure);
        {
            const std::lock_guard lock(mutex_);
            failure_ = std::move(failure);
            filled_ = index + 1;
        }
        wake_.notify_all();
        if (failed)
            return;
    }
}

PngInflateAhead::Window PngInflateAhead::next()
{
    Window window;
    {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [&] { return filled_ > taken_; });
        // Intact windows filled before the failed one are handed out first.
        if (filled_ == taken_ + 1 && failure_)
            return {nullptr, failure_};
        window.bytes = buffer_.get() + (taken_ % WINDOWS) * window_;
        ++taken_;
    }
    wake_.notify_all();  // the window taken before may be filled again
    return window;
}
