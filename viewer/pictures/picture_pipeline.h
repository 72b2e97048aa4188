#pragma once

#include "viewer/pictures/page_image.h"
#include "viewer/pictures/picture_job.h"

#include <QObject>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <vector>

// Makes a job's picture, on the worker thread. `awaited`: a render waits for it. A class rather than
// an alias, so that the main window's header can declare it without the thread headers.
struct PictureLoader : std::function<ScaledPageImage(const PictureJob&, bool awaited, std::stop_token)> {
    using function::function;
};
// Takes a finished job on the context object's thread. `awaited`: a render waited for it when it ended.
using PictureDelivery = std::function<void(const PictureJob&, ScaledPageImage, bool awaited)>;

// Prepares page pictures on one worker thread, the picture a render waits for first, then those the
// reader is likely to want next. Owns the thread (stopped and joined when the pipeline goes) and,
// unless a loader is given, the decoder with its memo. Finished jobs come back as values through
// the context object's event loop; the worker never touches anything else of the caller's.
class PicturePipeline {
public:
    PicturePipeline(QObject* context, PictureDelivery deliver, PictureLoader load = {});
    ~PicturePipeline();
    PicturePipeline(const PicturePipeline&) = delete;
    PicturePipeline& operator=(const PicturePipeline&) = delete;

    // What the reader needs now: the picture a render waits for (none when it had it already) and
    // those to prepare ahead, most likely first. Replaces what was wanted before: work no longer
    // wanted is dropped, and stopped if it is running; work ahead yields to a waiting render.
    void want(std::optional<PictureJob> awaited, std::vector<PictureJob> ahead);

    // Once the work at hand is done, the decoder lets go of the picture it keeps for a resize and
    // the memory freed goes back to the system; the next resize decodes its page again.
    void let_go_of_decoded();

    // Nothing queued or running (what is finished may still wait in the event loop).
    bool idle() const;
    std::uint64_t decode_count() const { return decoder_.decode_count(); }

private:
    struct Running {
        PictureJob job;
        bool awaited;
        std::stop_source stop;
    };

    void run(const std::stop_token& quit);
    PictureJob take_next(bool& awaited);
    void finish(const PictureJob& job, ScaledPageImage result);
    void post(const PictureJob& job, ScaledPageImage result, bool awaited);

    PageDecoder decoder_;
    QObject* context_;  // outlives the pipeline, whose owner it is
    PictureDelivery deliver_;
    PictureLoader load_;
    // Guards awaited_, ahead_, running_ and let_go_, which the GUI thread (want, idle) and the worker share.
    mutable std::mutex mutex_;
    std::condition_variable_any wake_;
    std::optional<PictureJob> awaited_;
    std::deque<PictureJob> ahead_;
    std::optional<Running> running_;
    bool let_go_ = false;
    std::jthread worker_;  // last: starts once everything it uses exists, stops before it goes
};
