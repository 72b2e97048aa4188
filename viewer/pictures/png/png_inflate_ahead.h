#pragma once

#include "viewer/pictures/png/picture_failure.h"
#include "viewer/pictures/png/png_inflate.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>

// Inflates a stream on a thread of its own, a few windows ahead of the thread that takes them, so
// that unfiltering a window overlaps with inflating the next: a row costs about the slower of the
// two instead of both. Memory stays a few windows, whatever the picture's size. The inflate is used
// by that thread alone from construction until the last window has been taken or this goes; it
// owns the thread, which it stops and joins.
class PngInflateAhead {
public:
    // `total` bytes, `window` bytes at a time (the last window may be shorter).
    PngInflateAhead(PngInflate& inflate, std::size_t window, std::uint64_t total);
    ~PngInflateAhead();
    PngInflateAhead(const PngInflateAhead&) = delete;
    PngInflateAhead& operator=(const PngInflateAhead&) = delete;

    // The next window's bytes, which the caller may change, valid until the next call; the window
    // before it goes back to be filled again. Nothing, with the inflate's failure, once it failed.
    struct Window {
        std::uint8_t* bytes = nullptr;
        PictureFailure failure;
    };
    Window next();

private:
    static constexpr std::uint64_t WINDOWS = 3;

    void run(const std::stop_token& stop);
    PictureFailure fill(std::uint64_t index);

    PngInflate& inflate_;
    std::size_t window_;
    std::uint64_t total_;
    std::unique_ptr<std::uint8_t[]> buffer_;  // WINDOWS windows, window i at i % WINDOWS
    // Guards the counts and the failure, which both threads share.
    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::uint64_t filled_ = 0, taken_ = 0;
    PictureFailure failure_;  // of the last window filled, after which nothing more is
    std::jthread thread_;  // last: starts once everything it uses exists, stops before it goes
};
