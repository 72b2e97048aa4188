/*
 * Worker threads take jobs from one shared queue, make each picture with the mutex released, and
 * post the result to the context object's event loop. A new wish replaces the queue and raises the
 * generation; running jobs it repeats are retagged if not yet stopped, and the others are asked to
 * stop. A worker's entry in running_ stays filled from the moment it takes a job until finish()
 * clears it under the mutex, which is how want() and idle() see work in progress.
 */
#include "viewer/pictures/thumbnail_loader.h"

#include "viewer/pictures/png/png.h"
#include "viewer/pictures/shrink/shrink.h"

#include <algorithm>
#include <utility>

namespace {

// What decoding the file may hold at once, bounded by all its rows: an interlaced picture holds
// its even rows, any other the rows in the shrink's ring. Nothing for a file that fails before it
// decodes.
std::uint64_t decode_cost(const std::filesystem::path& file)
{
    const OpenedPng opened = open_png(file);
    return opened.decoder ? opened.decoder->decoded_bytes() : 0;
}

}  // namespace

ThumbnailLoader::ThumbnailLoader(QObject* context, ThumbnailDelivery deliver, int workers, ThumbnailMaker make)
    : context_(context), deliver_(std::move(deliver)), make_(std::move(make)), running_(std::max(1, workers))
{
    if (!make_) {
        for (std::size_t worker = 0; worker < running_.size(); ++worker)
            decoders_.push_back(std::make_unique<PageDecoder>(1, NEVER_WHOLE));
        make_ = [this](int worker, const ThumbnailJob& job, std::stop_token stop) {
            return decoded_thumbnail(worker, job, stop);
        };
    }
    for (std::size_t worker = 0; worker < running_.size(); ++worker)
        workers_.emplace_back([this, worker](std::stop_token quit) { run(int(worker), quit); });
}

ThumbnailLoader::~ThumbnailLoader()
{
    {
        const std::lock_guard lock(mutex_);
        // The workers' wait returns its predicate's value even after a stop request, so with jobs
        // left in the queue they would go on making them before quitting.
        queued_.clear();
        for (std::optional<Running>& running : running_)
            if (running)
                running->stop.request_stop();
    }
    for (std::jthread& worker : workers_)
        worker.request_stop();
    workers_.clear();  // joins
}

// Called on worker thread `worker`.
ScaledPageImage ThumbnailLoader::decoded_thumbnail(int worker, const ThumbnailJob& job, const std::stop_token& stop)
{
    // The ticket is held until load() has returned, so it covers the whole decode.
    const std::optional<DecodeGate::Ticket> room = gate_.enter(decode_cost(job.file), stop);
    if (!room)
        return {std::nullopt, {PictureFailure::Kind::stopped, {}}, {}};
    return decoders_[std::size_t(worker)]->load(job.file, QSize(THUMBNAIL_SIDE, THUMBNAIL_SIDE), false, stop);
}

int ThumbnailLoader::default_workers() { return shrink_threads_here(); }

std::uint64_t ThumbnailLoader::want(std::vector<ThumbnailJob> jobs)
{
    std::uint64_t generation = 0;
    {
        const std::lock_guard lock(mutex_);
        generation = ++generation_;
        for (std::optional<Running>& running : running_) {
            // A stop request cannot be withdrawn, so a job already stopped stays in `jobs` and is
            // queued afresh when wished for again.
            if (!running || running->stop.stop_requested())
                continue;
            const auto again = std::find(jobs.begin(), jobs.end(), running->job);
            if (again == jobs.end()) {
                running->stop.request_stop();
            } else {
                // finish() reads the generation only once the picture is done, so the work under
                // way answers this wish. Erasing the match keeps it from being made twice; of two
                // equal jobs, the second is still queued.
                running->generation = generation;
                jobs.erase(again);
            }
        }
        queued_.assign(std::make_move_iterator(jobs.begin()), std::make_move_iterator(jobs.end()));
    }
    wake_.notify_all();
    return generation;
}

bool ThumbnailLoader::idle() const
{
    const std::lock_guard lock(mutex_);
    return queued_.empty() && std::none_of(running_.begin(), running_.end(), [](const auto& r) { return r.has_value(); });
}

// Called on worker thread `worker`, never the GUI thread.
void ThumbnailLoader::run(int worker, const std::stop_token& quit)
{
    std::unique_lock lock(mutex_);
    while (wake_.wait(lock, quit, [&] { return !queued_.empty(); })) {
        std::optional<Running>& running = running_[std::size_t(worker)];
        running.emplace(Running{std::move(queued_.front()), generation_, {}});
        queued_.pop_front();
        // Copied under the lock, since make_ runs without it.
        const ThumbnailJob job = running->job;
        const std::stop_token stop = running->stop.get_token();
        lock.unlock();
        ScaledPageImage result = make_(worker, job, stop);
        lock.lock();
        finish(worker, std::move(result));
    }
}

// Under the lock: a stopped job is dropped unless its picture came all the same.
void ThumbnailLoader::finish(int worker, ScaledPageImage result)
{
    std::optional<Running>& running = running_[std::size_t(worker)];
    if (result.image || !running->stop.stop_requested()) {
        // The lambda carries its own copy of deliver_, so an event still waiting when the loader
        // goes does not reach back into it.
        QMetaObject::invokeMethod(
            context_,
            [deliver = deliver_, generation = running->generation, index = running->job.index,
             result = std::move(result)]() mutable { deliver(generation, index, std::move(result)); },
            Qt::QueuedConnection);
    }
    running.reset();
}
