#pragma once

#include "app/rules/constants.h"
#include "viewer/pictures/decode_gate.h"
#include "viewer/pictures/page_image.h"

#include <QObject>
#include <QSize>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <vector>

// A thumbnail fits this many device pixels on its long side, so one costs at most 256 KiB.
inline constexpr int THUMBNAIL_SIDE = 256;

// The workers' decodes side by side hold at most this much, as far as their headers tell: as much
// as one interlaced page may take alone, held whole.
inline constexpr std::uint64_t THUMBNAIL_DECODE_BUDGET = 256 * MIB;

// One thumbnail to make: the page entry's place in the episode and its picture's file.
struct ThumbnailJob {
    int index = 0;
    std::filesystem::path file;
    friend bool operator==(const ThumbnailJob&, const ThumbnailJob&) = default;
};

// Makes one thumbnail on a worker thread; `worker` tells which, so that each may keep its own decoder.
struct ThumbnailMaker : std::function<ScaledPageImage(int worker, const ThumbnailJob&, std::stop_token)> {
    using function::function;
};
// Takes a finished thumbnail on the context object's thread, with the generation of the wish it answers.
using ThumbnailDelivery = std::function<void(std::uint64_t generation, int index, ScaledPageImage)>;

// Makes thumbnails of page files on worker threads of its own, in the order last wished for, and
// hands them back as values through the context object's event loop. Owns the threads: stopped
// and joined when the loader goes. Unless a maker is given, each worker decodes with its own
// PageDecoder, which keeps nothing between files, once the others leave room for its decode.
class ThumbnailLoader {
public:
    ThumbnailLoader(QObject* context, ThumbnailDelivery deliver, int workers, ThumbnailMaker make = {});
    ~ThumbnailLoader();
    ThumbnailLoader(const ThumbnailLoader&) = delete;
    ThumbnailLoader& operator=(const ThumbnailLoader&) = delete;

    // Replaces what was wished for before: a running job that is wished for again goes on and
    // answers this wish; any other is stopped. Gives this wish's generation. GUI thread.
    std::uint64_t want(std::vector<ThumbnailJob> jobs);
    // Nothing queued or running (what is finished may still wait in the event loop).
    bool idle() const;

    // As many workers as the picture threads would use, each decoding on its own.
    static int default_workers();

private:
    struct Running {
        ThumbnailJob job;
        std::uint64_t generation;
        std::stop_source stop;
    };

    ScaledPageImage decoded_thumbnail(int worker, const ThumbnailJob& job, const std::stop_token& stop);
    void run(int worker, const std::stop_token& quit);
    void finish(int worker, ScaledPageImage result);

    QObject* context_;  // outlives the loader
    ThumbnailDelivery deliver_;
    ThumbnailMaker make_;
    std::vector<std::unique_ptr<PageDecoder>> decoders_;  // one per worker, when no maker is given
    DecodeGate gate_{THUMBNAIL_DECODE_BUDGET};
    // Guards everything below but the threads; the GUI thread (want, idle) and the workers share it.
    mutable std::mutex mutex_;
    std::condition_variable_any wake_;
    std::uint64_t generation_ = 0;
    std::deque<ThumbnailJob> queued_;
    std::vector<std::optional<Running>> running_;  // by worker
    std::vector<std::jthread> workers_;  // last: start once everything they use exists
};
