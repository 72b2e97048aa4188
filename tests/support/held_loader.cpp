/*
 * Holds picture jobs on their worker threads until the test lets them go. Each job records its
 * label and then waits on changed_, while release() raises the number of jobs that may finish. One
 * mutex guards the list and both counters, and whoever changes what another thread waits for
 * notifies all waiters.
 */
#include "tests/support/held_loader.h"

#include "tests/support/image_fixtures.h"

#include <chrono>

std::string label(const PictureJob& job)
{
    return job.key.file_name + "@" + std::to_string(job.key.box.width());
}

ScaledPageImage HeldLoader::operator()(const PictureJob& job, bool, const std::stop_token& stop)
{
    std::unique_lock lock(mutex_);
    started_.push_back(label(job));
    changed_.notify_all();
    if (finishes_despite_stop_) {
        // A release made before its job starts is not lost, since the counters are compared and
        // not the wake-up itself.
        changed_.wait(lock, [&] { return released_ > finished_; });
    } else {
        changed_.wait(lock, stop, [&] { return released_ > finished_; });
        // A stop wins over a release that came at the same time, and leaves that release for
        // another job.
        if (stop.stop_requested())
            return {std::nullopt, {PictureFailure::Kind::stopped, {}}, {}};
    }
    // Still under the lock of the wait, so two jobs cannot use up the same release.
    ++finished_;
    if (job.key.file_name.starts_with("broken"))
        return {std::nullopt, {PictureFailure::Kind::bad_checksum, {}}, {}};
    return {solid_image(2, 1, Qt::red), {}, {2, 1}};
}

PictureLoader HeldLoader::as_loader()
{
    return [this](const PictureJob& job, bool awaited, std::stop_token stop) { return (*this)(job, awaited, stop); };
}

void HeldLoader::release(int jobs)
{
    const std::lock_guard lock(mutex_);
    released_ += jobs;
    changed_.notify_all();
}

int HeldLoader::finished()
{
    const std::lock_guard lock(mutex_);
    return finished_;
}

std::vector<std::string> HeldLoader::started(std::size_t count)
{
    std::unique_lock lock(mutex_);
    // The result of the wait is ignored: after a timeout the caller gets the shorter list, and its
    // comparison fails instead of hanging.
    changed_.wait_for(lock, std::chrono::seconds(20), [&] { return started_.size() >= count; });
    return started_;
}
