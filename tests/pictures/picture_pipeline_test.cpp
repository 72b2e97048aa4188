/*
 * Checks a picture pipeline from the outside: want() names the picture a render waits for and
 * those to prepare ahead, and the tests compare the order in which loads start with what the
 * callback receives. The fixture's cases put a held loader in the decoder's place, so a job stays
 * running until release() and a second want() can meet it half done. The PicturePipeline cases
 * decode real PNG files and count the decodes. Results come through Qt's event loop, so a test has
 * to wait for the work and then run events before it looks at them.
 */
#include "viewer/pictures/picture_pipeline.h"

#include "tests/support/held_loader.h"
#include "tests/support/image_fixtures.h"
#include "tests/support/temp_dir.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <latch>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;

// The box serves both as part of the picture's key and as the target size, so label() tells the
// same page at two boxes apart: "1-3.png@880" and "1-3.png@700". The path need not exist, as the
// held loader answers for it.
PictureJob job(const char* name, QSize box = {880, 460})
{
    return {{QStringLiteral("Orvel 1"), name, box}, std::filesystem::path("/nowhere") / name, box};
}

struct Delivered {
    std::string job;
    bool image;
    bool awaited;
};

class PicturePipelineTest : public ::testing::Test {
protected:
    std::unique_ptr<PicturePipeline> make_pipeline()
    {
        // The callback writes to `delivered` without a lock: it runs when the test's own thread
        // processes events, not on the worker.
        return std::make_unique<PicturePipeline>(
            &context,
            [this](const PictureJob& j, ScaledPageImage r, bool awaited) {
                delivered.push_back({label(j), r.image.has_value(), awaited});
            },
            loader.as_loader());
    }
    // Runs the event loop until the pipeline has nothing left and what it finished is handed over.
    void settle()
    {
        // The deadline keeps a stuck pipeline from hanging the run. settle() reports nothing
        // itself when time runs out; the size checks that follow it fail instead.
        const QDeadlineTimer deadline(20s);
        // No events run inside this loop, so finished pictures queue up and reach `delivered`
        // together, in order, in the processEvents() below.
        while (!pipeline->idle() && !deadline.hasExpired())
            QThread::msleep(1);
        QCoreApplication::processEvents();
    }

    QObject context;
    HeldLoader loader;
    std::vector<Delivered> delivered;
    // Members are initialised in the order they are declared, so make_pipeline() may use `context`
    // and `loader` here; moved above them, it would hand out objects not yet built.
    std::unique_ptr<PicturePipeline> pipeline = make_pipeline();  // last: goes first
};

TEST_F(PicturePipelineTest, TheWaitingPictureComesFirstThenNextPreviousAndAfterNext)
{
    pipeline->want(job("1-3.png"), {job("1-5.png"), job("1-1.png"), job("1-7.png")});
    // All four jobs may finish at once, so the order of starts is the pipeline's choice and not
    // the loader's.
    loader.release(4);
    EXPECT_EQ(loader.started(4), (std::vector<std::string>{"1-3.png@880", "1-5.png@880", "1-1.png@880", "1-7.png@880"}));
    settle();
    ASSERT_EQ(delivered.size(), 4u);
    EXPECT_TRUE(delivered[0].awaited);
    EXPECT_TRUE(delivered[0].image);
    EXPECT_FALSE(delivered[1].awaited) << "prepared ahead";
}

TEST_F(PicturePipelineTest, ARenderWaitsForThePictureAlreadyBeingPreparedInsteadOfStartingAgain)
{
    pipeline->want(std::nullopt, {job("1-5.png")});
    // Waits until the job ahead is really running; without it the second want() might find it
    // still queued, and the case would test nothing.
    loader.started(1);
    pipeline->want(job("1-5.png"), {job("1-7.png")});
    loader.release(2);
    settle();
    // 1-5.png is listed once: the running job was taken over and its delivery marked as awaited,
    // though it began as work ahead.
    EXPECT_EQ(loader.started(2), (std::vector<std::string>{"1-5.png@880", "1-7.png@880"}));
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(delivered[0].job, "1-5.png@880");
    EXPECT_TRUE(delivered[0].awaited) << "the render now waits for it";
}

// A turn, and a resize, make the work for the old page or the old box stale.
TEST_F(PicturePipelineTest, StaleWorkIsDroppedAndWhatRunsForItIsStopped)
{
    // In the turn, the new shown page was already queued as work ahead. In the resize the page
    // stays and just the box changes, which is enough to make the running job stale.
    const struct {
        const char* what;
        PictureJob next_shown;
        PictureJob next_ahead;
    } cases[] = {
        {"turn", job("1-5.png"), job("1-7.png")},
        {"resize", job("1-3.png", {700, 460}), job("1-5.png", {700, 460})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pipeline = make_pipeline();
        delivered.clear();
        // The loader is shared by both cases and its list of starts keeps growing, so each case
        // looks only past what was there before: 0 for the turn, 3 for the resize.
        const std::size_t before = loader.started(0).size();
        pipeline->want(job("1-3.png"), {job("1-5.png"), job("1-1.png")});
        loader.started(before + 1);
        pipeline->want(c.next_shown, {c.next_ahead});
        // Three jobs start but two are released: the first one ends by being stopped and uses up
        // no release.
        loader.release(2);
        settle();
        const std::vector<std::string> started = loader.started(before + 3);
        EXPECT_EQ(std::vector<std::string>(started.begin() + std::ptrdiff_t(before), started.end()),
                  (std::vector<std::string>{"1-3.png@880", label(c.next_shown), label(c.next_ahead)}));
        ASSERT_EQ(delivered.size(), 2u) << "the stopped job hands nothing back";
        EXPECT_EQ(delivered[0].job, label(c.next_shown));
        EXPECT_TRUE(delivered[0].awaited);
    }
}

TEST_F(PicturePipelineTest, WorkAheadYieldsToAWaitingRenderAndIsDoneAfterIt)
{
    // Unlike stale work, 1-5.png is still wanted after the second want(). It is stopped all the
    // same to make way for 1-9.png and starts afresh later, which gives four starts for three
    // deliveries.
    pipeline->want(std::nullopt, {job("1-5.png"), job("1-7.png")});
    loader.started(1);
    pipeline->want(job("1-9.png"), {job("1-5.png"), job("1-7.png")});
    loader.release(3);
    settle();
    EXPECT_EQ(loader.started(4),
              (std::vector<std::string>{"1-5.png@880", "1-9.png@880", "1-5.png@880", "1-7.png@880"}));
    ASSERT_EQ(delivered.size(), 3u);
    EXPECT_EQ(delivered[0].job, "1-9.png@880");
}

TEST_F(PicturePipelineTest, FailuresComeBackAsValuesMarkedByWhetherARenderWaited)
{
    pipeline->want(job("broken-1.png"), {job("broken-3.png")});
    loader.release(2);
    settle();
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_FALSE(delivered[0].image);
    EXPECT_TRUE(delivered[0].awaited);
    EXPECT_FALSE(delivered[1].image);
    EXPECT_FALSE(delivered[1].awaited) << "a failure ahead is for nobody to report";
}

TEST_F(PicturePipelineTest, GoingAwayStopsTheRunningJobAndHandsNothingBack)
{
    pipeline->want(job("1-1.png"), {job("1-3.png")});
    loader.started(1);
    // The running job was never released, so the pipeline's destructor has to stop it to get done.
    // Events are run afterwards to bring out a delivery that might have been posted before the
    // end.
    pipeline.reset();
    QCoreApplication::processEvents();
    EXPECT_TRUE(delivered.empty());
    EXPECT_EQ(loader.started(1).size(), 1u) << "nothing queued starts once the pipeline is going";
}

// The real decoder behind the pipeline: a picture made on the worker thread arrives on this one.
TEST(PicturePipeline, DecodesPagesOnItsWorkerThread)
{
    const TempDir dir;
    write_png(dir / "1-1.png", solid_image(40, 20, Qt::blue));
    QObject context;
    std::optional<QImage> arrived;
    PicturePipeline pipeline(&context, [&](const PictureJob&, ScaledPageImage result, bool) {
        arrived = result.image;
    });
    // The page is 40 × 20 and the target 20 × 20, so the width decides: half size, 20 × 10.
    pipeline.want(PictureJob{{QStringLiteral("Orvel 1"), "1-1.png", {10, 10}, 2.0}, dir / "1-1.png", {20, 20}}, {});
    const QDeadlineTimer deadline(20s);
    // Events have to run while waiting here, as `arrived` is set by the callback and by nothing
    // else.
    while (!arrived && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(arrived);
    EXPECT_EQ(arrived->size(), QSize(20, 10));
    EXPECT_EQ(arrived->pixelColor(3, 3), QColor(Qt::blue));
    EXPECT_EQ(pipeline.decode_count(), 1u);
}

// A zoomed view's job: the region of the page at its scale, from the page kept for the fitted one.
TEST(PicturePipeline, AZoomedJobGetsItsRegionOfThePageKeptForTheFittedOne)
{
    const TempDir dir;
    write_png(dir / "1-1.png", solid_image(40, 20, Qt::blue));
    // At scale 3 the page is 120 × 60 and the region lies inside it, so it comes back whole. At
    // scale 8 the page is 320 × 160, and a region of 50 × 70 from (300, 100) is cut at the edges
    // to 20 × 60. Scale 0 asks for the fitted picture.
    const struct {
        double scale;
        QRect region;
        QSize size;
    } jobs[] = {{0.0, {}, {20, 10}}, {3.0, {10, 5, 60, 50}, {60, 50}}, {8.0, {300, 100, 50, 70}, {20, 60}}};
    QObject context;
    // What the picture showed, read where it arrives: the picture itself goes there too, as the
    // queue that orders it after the worker's writes is Qt's, which ThreadSanitizer cannot see.
    struct Seen {
        QSize size;
        QColor centre;
    };
    std::optional<Seen> arrived;
    PicturePipeline pipeline(&context, [&](const PictureJob&, ScaledPageImage result, bool) {
        if (result.image)
            arrived = Seen{result.image->size(),
                           result.image->pixelColor(result.image->width() / 2, result.image->height() / 2)};
    });
    for (const auto& j : jobs) {
        const QSize target = j.scale > 0 ? QSize(40, 20) * j.scale : QSize(20, 20);
        // Cleared before want(), or the loop below would end at once on the previous job's
        // picture.
        arrived.reset();
        pipeline.want(PictureJob{{QStringLiteral("Orvel 1"), "1-1.png", {20, 20}, 1.0, j.scale, j.region},
                                 dir / "1-1.png", target}, {});
        const QDeadlineTimer deadline(20s);
        while (!arrived && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_TRUE(arrived) << j.scale;
        EXPECT_EQ(arrived->size, j.size) << j.scale;
        EXPECT_EQ(arrived->centre, QColor(Qt::blue)) << j.scale;
    }
    EXPECT_EQ(pipeline.decode_count(), 1u);
}

// A drag past a box whose shrink from the kept page has started: the shrink is stopped, its "stopped"
// never arrives, and the picture at the newer box does.
TEST(PicturePipeline, AShrinkFromTheKeptPageStoppedForANewerBoxHandsBackOnlyTheNewerOne)
{
    const TempDir dir;
    write_png(dir / "1-1.png", solid_image(400, 200, Qt::blue));
    const auto at = [&](QSize box) {
        return PictureJob{{QStringLiteral("Orvel 1"), "1-1.png", box}, dir / "1-1.png", box};
    };
    PageDecoder decoder(3);
    // Decodes the page once up front, so that both pipeline jobs can shrink the kept page;
    // decode_count() must still be 1 at the end.
    ASSERT_TRUE(decoder.load(dir / "1-1.png", {300, 300}).image);
    std::latch old_started(1);
    std::mutex held;
    std::condition_variable_any never;
    std::optional<PictureFailure::Kind> old_outcome;
    const PictureLoader load = [&](const PictureJob& job, bool, std::stop_token stop) {
        if (job.target.width() != 300)
            return decoder.load(job.file, job.target, true, stop);
        old_started.count_down();
        std::unique_lock lock(held);
        // The predicate is always false, so only a stop request ends the wait. decoder.load()
        // below then gets a token that is already stopped.
        never.wait(lock, stop, [] { return false; });
        ScaledPageImage old = decoder.load(job.file, job.target, true, std::move(stop));
        old_outcome = old.failure.kind;
        return old;
    };
    QObject context;
    std::vector<QSize> arrived;
    PicturePipeline pipeline(&context, [&](const PictureJob&, ScaledPageImage result, bool) {
        arrived.push_back(result.image ? result.image->size() : QSize());
    }, load);
    pipeline.want(at({300, 300}), {});
    // The newer box must meet a running job. A job still queued would just be dropped, and
    // `old_outcome` would stay empty.
    old_started.wait();
    pipeline.want(at({120, 120}), {});
    const QDeadlineTimer deadline(20s);
    while (arrived.empty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // After the first arrival the pipeline must still run dry and events run once more, so that a
    // wrongly delivered "stopped" would show up as an extra empty size.
    while (!pipeline.idle() && !deadline.hasExpired())
        QThread::msleep(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(old_outcome, PictureFailure::Kind::stopped);
    EXPECT_EQ(arrived, (std::vector<QSize>{{120, 60}}));
    EXPECT_EQ(decoder.decode_count(), 1u);
}

}  // namespace

// Letting go of the decoded page waits for the work at hand, and loses none of it.
TEST(PicturePipelineLetGo, WorkWantedBeforeAndAfterIsAllDone)
{
    QObject context;
    HeldLoader loader;
    std::vector<std::string> delivered;
    PicturePipeline pipeline(&context, [&](const PictureJob& j, ScaledPageImage, bool) { delivered.push_back(label(j)); },
                             loader.as_loader());
    pipeline.want(job("1-3.png"), {job("1-5.png")});
    loader.started(1);
    // Asked twice while 1-3.png is held and 1-5.png is queued: neither the running job nor the
    // queued one may be lost to it.
    pipeline.let_go_of_decoded();
    pipeline.let_go_of_decoded();
    loader.release(2);
    loader.started(2);
    const QDeadlineTimer deadline(20s);
    while (!pipeline.idle() && !deadline.hasExpired())
        QThread::msleep(1);
    // No events have run yet, so the first two pictures are still waiting to be handed over; this
    // newer want() must not discard them.
    pipeline.want(job("1-7.png"), {});
    loader.release(1);
    loader.started(3);
    while (loader.finished() < 3 && !deadline.hasExpired())
        QThread::msleep(1);
    while (!pipeline.idle() && !deadline.hasExpired())
        QThread::msleep(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(delivered, (std::vector<std::string>{"1-3.png@880", "1-5.png@880", "1-7.png@880"}));
}
