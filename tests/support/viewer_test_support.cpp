/*
 * Helpers for tests that run the whole main window over a temporary base directory. The fixture
 * makes the episode folders before it builds the window, and notes the log length so that later
 * lines can be told from the start-up ones. Tests then run the event loop, either for a fixed time
 * or until the picture pipeline is idle.
 */
#include "tests/support/viewer_test_support.h"

#include "tests/support/image_fixtures.h"
#include "viewer/pictures/picture_pipeline.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QLayout>
#include <QTest>
#include <QTimer>

namespace fs = std::filesystem;

void write_png(const fs::path& path, QSize size, QColor colour)
{
    write_png(path, solid_image(size.width(), size.height(), colour).convertToFormat(QImage::Format_RGB32));
}

std::vector<SeenMessageBox> run_closing_message_boxes(const ComicViewerApp& app, const std::function<void()>& action)
{
    std::vector<SeenMessageBox> seen;
    QTimer poll;
    poll.setInterval(5);
    // A modal box runs its own event loop inside action(), so the timer still fires there. The box
    // is noted before done(0), since closing it lets the action go on and change the log or the
    // episode.
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen.push_back({box->icon(), box->windowTitle(), box->text(), app.log_messages.size(), app.current_folder});
        box->done(0);
    });
    poll.start();
    action();
    return seen;
}

void run_events_for(int ms)
{
    QTest::qWait(ms);
}

ViewerWindowTest::ViewerWindowTest()
{
    make_episode_folders(dir_.path());
    use_picture_loader({});
}

void ViewerWindowTest::use_picture_loader(PictureLoader loader)
{
    // The old window is destroyed before the new one is built, so the two never share the
    // directory.
    app_.reset();
    app_ = std::make_unique<ComicViewerApp>(dir_.path(), std::move(loader));
    start_lines_ = app_->log_messages.size();
}

void ViewerWindowTest::wait_for_pictures()
{
    const QDeadlineTimer deadline(std::chrono::seconds(60));
    while (!app_->picture_pipeline->idle() && !deadline.hasExpired())
        QTest::qWait(1);
    // A failed ASSERT leaves only this helper; the calling test goes on, marked as failed.
    ASSERT_TRUE(app_->picture_pipeline->idle()) << "pictures still being prepared";
    // What was finished last is handed over through the event loop.
    QCoreApplication::processEvents();
}

QStringList ViewerWindowTest::new_log_lines() const
{
    return app_->log_messages.mid(start_lines_);
}

void ViewerWindowTest::set_episode(const QString& name, std::vector<std::string> pages, int index)
{
    app_->current_folder = name;
    app_->pages = std::move(pages);
    app_->page_index = index;
}

bool ViewerWindowTest::laid_out(const QWidget* screen) const
{
    // indexOf gives -1 for a widget the layout does not hold.
    return app_->centralWidget()->layout()->indexOf(screen) >= 0;
}
