/*
 * Runs picture jobs on one worker thread and posts each result back through the context object's
 * event loop. want swaps in the new wishes under the mutex and may stop the running job; the
 * worker takes the awaited job before those ahead, loads it with the mutex released, then locks
 * again to post the result and clear running_. A request to let go of the decoded picture is
 * served once no job is queued.
 */
#include "viewer/pictures/picture_pipeline.h"

#include "app/platform/free_memory.h"

#include <algorithm>
#include <utility>

namespace {

void drop(std::deque<PictureJob>& jobs, const PictureJob& job)
{
    std::erase_if(jobs, [&](const PictureJob& queued) { return queued.key == job.key; });
}

bool listed(const std::deque<PictureJob>& jobs, const PictureJob& job)
{
    return std::any_of(jobs.begin(), jobs.end(), [&](const PictureJob& queued) { return queued.key == job.key; });
}

}  // namespace

PicturePipeline::PicturePipeline(QObject* context, PictureDelivery deliver, PictureLoader load)
    : context_(context), deliver_(std::move(deliver)), load_(std::move(load))
{
    if (!load_)
        load_ = [this](const PictureJob& job, bool awaited, std::stop_token stop) {
            if (job.key.zoomed())
                return decoder_.load_region(job.file, job.key.scale, job.key.region, std::move(stop));
            return decoder_.load(job.file, job.target, awaited, std::move(stop), job.key.fit);
        };
    worker_ = std::jthread([this](std::stop_token quit) { run(quit); });
}

PicturePipeline::~PicturePipeline()
{
    {
        const std::lock_guard lock(mutex_);
        // A stopped wait still returns its predicate, so a job left queued here would be run
        // before the worker quits.
        awaited_.reset();
        ahead_.clear();
        // The loader watches this job's own stop source, not the thread's; without this, join
        // would wait for the whole load.
        if (running_)
            running_->stop.request_stop();
    }
    worker_.request_stop();
    worker_.join();
}

void PicturePipeline::want(std::optional<PictureJob> awaited, std::vector<PictureJob> ahead)
{
    {
        const std::lock_guard lock(mutex_);
        ahead_.assign(std::make_move_iterator(ahead.begin()), std::make_move_iterator(ahead.end()));
        // A job already told to stop cannot be taken back, so if it is wanted again it stays
        // queued and is made afresh.
        if (running_ && !running_->stop.stop_requested()) {
            // This can change while the job runs: finish delivers the latest value, while the
            // loader keeps the one it started with.
            running_->awaited = awaited && awaited->key == running_->job.key;
            if (running_->awaited)
                awaited.reset();
            else if (awaited || !listed(ahead_, running_->job))
                running_->stop.request_stop();  // a render waits for another picture, or nobody wants this one
            else
                drop(ahead_, running_->job);
        }
        // Otherwise a picture both awaited and listed ahead would be made twice.
        if (awaited)
            drop(ahead_, *awaited);
        awaited_ = std::move(awaited);
    }
    wake_.notify_one();
}

void PicturePipeline::let_go_of_decoded()
{
    {
        const std::lock_guard lock(mutex_);
        let_go_ = true;
    }
    wake_.notify_one();
}

bool PicturePipeline::idle() const
{
    const std::lock_guard lock(mutex_);
    return !running_ && !awaited_ && ahead_.empty();
}

PictureJob PicturePipeline::take_next(bool& awaited)
{
    awaited = awaited_.has_value();
    if (awaited)
        return *std::exchange(awaited_, std::nullopt);
    PictureJob job = std::move(ahead_.front());
    ahead_.pop_front();
    return job;
}

void PicturePipeline::run(const std::stop_token& quit)
{
    std::unique_lock lock(mutex_);
    while (wake_.wait(lock, quit, [&] { return awaited_ || !ahead_.empty() || let_go_; })) {
        if (!awaited_ && ahead_.empty()) {
            // Cleared before unlocking, so that a request arriving during the release below gets a
            // round of its own.
            let_go_ = false;
            lock.unlock();
            decoder_.forget_decoded();
            give_back_free_memory();
            lock.lock();
            continue;
        }
        bool awaited = false;
        PictureJob job = take_next(awaited);
        // Set under the same hold of the lock that emptied the queue, so idle never sees the job
        // in neither place.
        running_.emplace(Running{job, awaited, {}});
        const std::stop_token stop = running_->stop.get_token();
        lock.unlock();
        ScaledPageImage result = load_(job, awaited, stop);
        lock.lock();
        finish(job, std::move(result));
    }
}

// Under the lock: a stopped job's failure is only the stop; a picture that came all the same is kept.
void PicturePipeline::finish(const PictureJob& job, ScaledPageImage result)
{
    if (result.image || !running_->stop.stop_requested())
        post(job, std::move(result), running_->awaited);
    running_.reset();
}

void PicturePipeline::post(const PictureJob& job, ScaledPageImage result, bool awaited)
{
    // finish calls this with mutex_ held, so delivery has to be queued: a direct call that led
    // back to want would lock it again. The lambda carries its own copies and needs nothing of the
    // pipeline when it runs.
    QMetaObject::invokeMethod(
        context_,
        [deliver = deliver_, job, result = std::move(result), awaited]() mutable { deliver(job, std::move(result), awaited); },
        Qt::QueuedConnection);
}
