/*
 * Checks how PageOverviewModel fills its rows with thumbnails: their order, their states, the
 * memory they hold, and what happens when pages vanish, are replaced or the model goes away. A
 * test calls show_pages() with a function from index to file, waits with settle() for the
 * thumbnails to be made and handed over, then reads rows through the model's roles. Some tests
 * decode real files, while others pass in a maker of their own. HeldMaker is such a maker, and
 * lets a test decide when each job finishes.
 */
#include "viewer/pictures/page_overview_model.h"

#include "tests/support/image_fixtures.h"
#include "tests/support/temp_dir.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;
using State = PageOverviewModel::State;

// A maker that notes each file it starts on and holds it until the test lets it go; it finishes
// even when stopped, as a decode past its last check would. A 3 × 2 picture comes back.
class HeldMaker {
public:
    // The returned function refers to this object, so a HeldMaker must be declared before the
    // model that uses it and so be destroyed after it.
    ThumbnailMaker as_maker()
    {
        return [this](int, const ThumbnailJob& job, std::stop_token) {
            std::unique_lock lock(mutex_);
            started_.push_back(job.file.filename().string());
            // One condition variable serves both the jobs and the waiting test, so everyone is
            // woken. Waking a single waiter could pick one whose condition has not changed.
            changed_.notify_all();
            // Lets one job through for each release. A stop request does not end this wait, so a
            // test has to release as many jobs as get started, or the model could not finish with
            // them.
            changed_.wait(lock, [&] { return released_ > finished_; });
            ++finished_;
            return ScaledPageImage{solid_image(3, 2, Qt::blue), {}, {3, 2}};
        };
    }
    // Adds to a running total, so jobs may be released before they start: release(7) at the outset
    // lets seven jobs pass without a pause.
    void release(int jobs)
    {
        const std::lock_guard lock(mutex_);
        released_ += jobs;
        changed_.notify_all();
    }
    // Waits until at least that many jobs have started and returns a copy of their file names in
    // starting order. After 20 seconds it returns what there is, so the caller's comparison fails
    // and the test does not hang.
    std::vector<std::string> started(std::size_t count)
    {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, 20s, [&] { return started_.size() >= count; });
        return started_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> started_;
    int released_ = 0;
    int finished_ = 0;
};

State state_of(const PageOverviewModel& model, int row)
{
    return State(model.data(model.index(row), PageOverviewModel::StateRole).toInt());
}

// Runs the event loop until the model makes nothing more and what it made is handed over.
void settle(const PageOverviewModel& model)
{
    // Bounds the wait, so a model that never finishes shows up in the caller's checks.
    const QDeadlineTimer deadline(30s);
    while (model.loading() && !deadline.hasExpired())
        QThread::msleep(1);
    QCoreApplication::processEvents();
}

class PageOverviewModelTest : public ::testing::Test {
protected:
    // Pages 1-1.png, 1-3.png, ... in the temporary folder.
    PageOverviewModel::PictureFile numbered_files()
    {
        // Page files have odd numbers, so index 0 is 1-1.png and index 3 is 1-7.png. The name is
        // only composed here, and a test writes the files it needs.
        return [this](int index) -> std::optional<fs::path> { return dir_ / ("1-" + std::to_string(2 * index + 1) + ".png"); };
    }

    TempDir dir_;
};

TEST_F(PageOverviewModelTest, RowsAreNamedByPageNumberAndTheCurrentOneIsMarked)
{
    // The maker returns neither an image nor a failure and never opens a file, as names and the
    // current mark must not depend on thumbnails.
    PageOverviewModel model(nullptr, 1, [](int, const ThumbnailJob&, std::stop_token) { return ScaledPageImage{}; });
    model.show_pages(5, 2, numbered_files());
    ASSERT_EQ(model.rowCount(), 5);
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ(model.data(model.index(row), Qt::DisplayRole).toString(), QString::number(row + 1));
        EXPECT_EQ(model.data(model.index(row), PageOverviewModel::CurrentRole).toBool(), row == 2);
    }
    EXPECT_EQ(model.data(model.index(2), Qt::AccessibleDescriptionRole).toString(), QStringLiteral("current page"));
}

TEST_F(PageOverviewModelTest, ThumbnailsComeFromTheFilesNearestTheCurrentPageFirstAndFitTheirSide)
{
    const struct {
        const char* what;
        QSize file;
    } cases[] = {{"a wide spread", {1200, 600}}, {"a tall page", {300, 900}}, {"a small one", {40, 30}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (int index = 0; index < 7; ++index)
            write_png(dir_ / ("1-" + std::to_string(2 * index + 1) + ".png"), varied_picture(c.file));
        PageOverviewModel model(nullptr, 3);
        model.show_pages(7, 3, numbered_files());
        settle(model);
        std::int64_t bytes = 0;
        for (int row = 0; row < 7; ++row) {
            ASSERT_EQ(state_of(model, row), State::shown) << row;
            const auto thumbnail = model.data(model.index(row), PageOverviewModel::ThumbnailRole).value<QPixmap>();
            // The longer side is brought down to THUMBNAIL_SIDE, but a picture below that keeps
            // its size: 40 × 30 stays 40 pixels wide if the limit is larger.
            EXPECT_EQ(std::max(thumbnail.width(), thumbnail.height()), std::min(THUMBNAIL_SIDE, std::max(c.file.width(), c.file.height())));
            // Counts four bytes a pixel, and the model's own total has to match exactly, so a
            // thumbnail left over or counted twice shows.
            bytes += std::int64_t(thumbnail.width()) * thumbnail.height() * 4;
        }
        EXPECT_EQ(model.held_bytes(), bytes);
    }

    HeldMaker maker;
    PageOverviewModel model(nullptr, 1, maker.as_maker());
    model.show_pages(7, 3, numbered_files());
    maker.release(7);
    // Starts at index 3, which is 1-7.png, and moves outwards. At equal distance the later page
    // goes first: index 4, then 2, then 5, then 1.
    EXPECT_EQ(maker.started(7), (std::vector<std::string>{"1-7.png", "1-9.png", "1-5.png", "1-11.png", "1-3.png",
                                                          "1-13.png", "1-1.png"}));
    settle(model);
}

TEST_F(PageOverviewModelTest, AnUndecodableOrDeletedPageShowsAMarkedBoxAndATextPageAPlainOne)
{
    // One row for each outcome: a good file, a file that is no PNG, a file that is gone, and a
    // page for which the function returns no path. The last is not a failure and has a state of
    // its own.
    write_png(dir_ / "1-1.png", varied_picture({60, 40}));
    write_file(dir_ / "1-3.png", "not a picture");
    write_png(dir_ / "1-5.png", varied_picture({60, 40}));
    fs::remove(dir_ / "1-5.png");
    PageOverviewModel model(nullptr, 2);
    const PageOverviewModel::PictureFile files = numbered_files();
    model.show_pages(4, 0, [&](int index) { return index == 3 ? std::nullopt : files(index); });
    settle(model);
    EXPECT_EQ(state_of(model, 0), State::shown);
    EXPECT_EQ(state_of(model, 1), State::failed);
    EXPECT_EQ(state_of(model, 2), State::failed);
    EXPECT_EQ(state_of(model, 3), State::no_picture);
    EXPECT_EQ(model.data(model.index(1), Qt::AccessibleDescriptionRole).toString(), QStringLiteral("cannot be shown"));
}

TEST_F(PageOverviewModelTest, PagesDeletedWhileItFillsInEndAsMarkedBoxesWithoutAHang)
{
    constexpr int PAGES = 40;
    for (int index = 0; index < PAGES; ++index)
        write_png(dir_ / ("1-" + std::to_string(2 * index + 1) + ".png"), varied_picture({800, 500}));
    PageOverviewModel model(nullptr, 4);
    model.show_pages(PAGES, 0, numbered_files());
    // Deletes from the far end while thumbnails are made outwards from page 0, so the two meet
    // somewhere in between. Where they meet depends on timing, so a row may end as shown or
    // failed, but none may be left waiting.
    for (int index = PAGES - 1; index >= 0; --index)
        fs::remove(dir_ / ("1-" + std::to_string(2 * index + 1) + ".png"));
    settle(model);
    EXPECT_FALSE(model.loading());
    for (int row = 0; row < PAGES; ++row)
        EXPECT_NE(state_of(model, row), State::waiting) << row;
}

TEST_F(PageOverviewModelTest, AThumbnailOfAnEarlierShowingIsNeverShown)
{
    HeldMaker maker;
    PageOverviewModel model(nullptr, 1, maker.as_maker());
    model.show_pages(3, 0, numbered_files());
    // Makes sure the first showing's job is under way before the second showing begins. Otherwise
    // it might be dropped before it started and the test would prove nothing.
    ASSERT_EQ(maker.started(1).front(), "1-1.png");
    model.show_pages(3, 0, [this](int index) -> std::optional<fs::path> { return dir_ / ("other-" + std::to_string(index) + ".png"); });
    maker.release(1);  // the earlier showing's first file, finished after all
    // Once the second job has started, the first has returned its picture. Running the event loop
    // then gives that late result its chance to reach row 0, which it must not.
    maker.started(2);
    QCoreApplication::processEvents();
    EXPECT_EQ(state_of(model, 0), State::waiting) << "nothing came for this showing yet";
    maker.release(3);
    settle(model);
    // Of the first showing only 1-1.png was ever started, so its two other pages were dropped from
    // the queue when the second showing began.
    EXPECT_EQ(maker.started(4), (std::vector<std::string>{"1-1.png", "other-0.png", "other-1.png", "other-2.png"}));
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(state_of(model, row), State::shown);
}

TEST_F(PageOverviewModelTest, TenThousandPagesHoldOnlyTheWindowAboutTheRowLookedAtWithinTheBudget)
{
    // Filled by the maker outside the test's own thread, hence the mutex. A set counts each page
    // once, however often it is asked for.
    std::set<int> asked;
    std::mutex asked_mutex;
    PageOverviewModel model(nullptr, 4, [&](int, const ThumbnailJob& job, std::stop_token) {
        const std::lock_guard lock(asked_mutex);
        asked.insert(job.index);
        // A full square is the largest thumbnail there can be, so the budget is tested at its
        // worst case.
        return ScaledPageImage{solid_image(THUMBNAIL_SIDE, THUMBNAIL_SIDE, Qt::green), {}, {THUMBNAIL_SIDE, THUMBNAIL_SIDE}};
    });
    model.show_pages(10000, 5000, numbered_files());
    settle(model);
    const int held = PageOverviewModel::rows_held();
    EXPECT_EQ(int(asked.size()), held);
    EXPECT_LE(model.held_bytes(), THUMBNAIL_BUDGET_BYTES);
    EXPECT_EQ(state_of(model, 5000), State::shown);
    EXPECT_EQ(state_of(model, 5000 - held / 2), State::shown);
    // The window takes in its first row but not the row after its last. If it held 100 rows, 4950
    // to 5049 would be shown and 5050 would still wait.
    EXPECT_EQ(state_of(model, 5000 + held / 2), State::waiting);

    model.centre_on(9999);  // scrolled to the end
    settle(model);
    EXPECT_EQ(state_of(model, 9999), State::shown);
    // At the end of the list the window moves back and is not cut short, so it still holds the
    // full number of rows.
    EXPECT_EQ(state_of(model, 10000 - held), State::shown);
    EXPECT_EQ(state_of(model, 5000), State::waiting) << "let go";
    EXPECT_LE(model.held_bytes(), THUMBNAIL_BUDGET_BYTES);
    // The two windows have no page in common, so their sizes simply add up.
    EXPECT_EQ(int(asked.size()), 2 * held);

    model.clear();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.held_bytes(), 0);
}

TEST_F(PageOverviewModelTest, GoingWhileThumbnailsAreMadeStopsAndJoinsItsWorkers)
{
    for (int index = 0; index < 30; ++index)
        write_png(dir_ / ("1-" + std::to_string(2 * index + 1) + ".png"), varied_picture({1600, 1000}));
    // The pause grows from 0 to 40 ms, so the model is destroyed at different stages of its work.
    // There is nothing to compare: the test passes if the destructor returns each time without a
    // crash or a hang.
    for (int round = 0; round < 3; ++round) {
        PageOverviewModel model(nullptr, 4);
        model.show_pages(30, round * 10, numbered_files());
        QThread::msleep(round * 20);
    }
}

}  // namespace
