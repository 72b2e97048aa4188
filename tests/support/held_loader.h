#pragma once

#include "viewer/pictures/picture_pipeline.h"

#include <condition_variable>
#include <mutex>
#include <stop_token>
#include <string>
#include <vector>

// "1-3.png@880": a job's file name and box width, as tests compare them.
std::string label(const PictureJob& job);

// A picture loader for tests: records each job it starts and holds it until the test releases it,
// or until the pipeline stops it (unless told to finish regardless, as a decode that is past its
// last check would). A 2 × 1 red picture comes back; files named "broken*" fail with "damaged".
class HeldLoader {
public:
    explicit HeldLoader(bool finishes_despite_stop = false) : finishes_despite_stop_(finishes_despite_stop) {}

    ScaledPageImage operator()(const PictureJob& job, bool awaited, const std::stop_token& stop);
    // As a loader that a pipeline or window takes; the loader must outlive it.
    PictureLoader as_loader();

    void release(int jobs = 1);
    // Waits (up to 20 s) until `count` jobs have started; gives all that started.
    std::vector<std::string> started(std::size_t count);
    // How many jobs ran to their end.
    int finished();

private:
    bool finishes_despite_stop_;
    std::mutex mutex_;
    std::condition_variable_any changed_;
    std::vector<std::string> started_;
    int released_ = 0;
    int finished_ = 0;
};
