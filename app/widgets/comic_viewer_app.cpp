/*
 * Brings up the main window and switches it between the menu and the viewer screen. The
 * constructor prepares the folders, builds both screens and binds the keys before it looks for an
 * intro. A finished, absent or failed intro leads through _after_intro to show_menu, which uses
 * both frames, the progress bar and the retry timer, so these must exist by then.
 */
#include "app/widgets/comic_viewer_app.h"

#include "app/platform/output_stream.h"
#include "app/rules/base_dir.h"
#include "app/rules/constants.h"
#include "app/rules/file_names.h"
#include "app/rules/log_echo.h"
#include "app/widgets/message_box.h"
#include "intro_player/widgets/intro_player.h"
#include "viewer/pictures/image_cache.h"
#include "viewer/pictures/picture_pipeline.h"
#include "viewer/rules/text_memo.h"
#include "viewer/widgets/page_progress.h"

#include <QFrame>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

namespace fs = std::filesystem;

namespace {

QString folders_created_text(const fs::path& base, const std::vector<std::string>& created)
{
    QStringList names;
    for (const std::string& name : created)
        names << QString::fromStdString(name);
    // The two-argument arg fills both places in one pass, so a "%2" within the path is not taken
    // for a placeholder.
    return QStringLiteral("The following folders were created in:\n%1\n\n%2\n\nDrop your PNGs there and open them from the menu.")
        .arg(display_path(base), names.join(QStringLiteral(", ")));
}

}  // namespace

// Each shorter constructor hands on to the fuller one, so the set-up is written once, in the last.
ComicViewerApp::ComicViewerApp() : ComicViewerApp(resource_base_path()) {}

ComicViewerApp::ComicViewerApp(fs::path base_dir) : ComicViewerApp(std::move(base_dir), PictureLoader{}) {}

ComicViewerApp::ComicViewerApp(fs::path base_dir, PictureLoader picture_loader)
    : _stdout_echo(std::make_unique<LogEcho>(STANDARD_OUTPUT)),
      _image_cache(std::make_unique<ImageCache>()),
      picture_pipeline(std::make_unique<PicturePipeline>(
          this, [this](const PictureJob& job, ScaledPageImage result, bool awaited) {
              _on_picture_ready(job, std::move(result), awaited);
          },
          std::move(picture_loader))),
      _text_memo(std::make_unique<TextMemo>())
{
    setWindowTitle(QStringLiteral("Tarnwhistle Orvel Viewer"));
    setMinimumSize(MIN_WINDOW_W, MIN_WINDOW_H);
    base = std::move(base_dir);
    // Kept in a member because the box that lists these names opens after the constructor has
    // returned.
    _folders_created = ensure_folders_exist(base);

    auto* screens_host = new QWidget(this);
    screens_host->setObjectName(QStringLiteral("screens"));
    _screens = new QVBoxLayout(screens_host);
    _screens->setContentsMargins(0, 0, 0, 0);
    _screens->setSpacing(0);
    setCentralWidget(screens_host);

    _build_menu_frame();
    _build_viewer_frame();
    _bind_keys();

    const fs::path intro_dir = folder_in(base, INTRO_FOLDER);
    // With an error code, a path that cannot be examined counts as no intro instead of throwing.
    std::error_code ec;
    if (fs::is_directory(intro_dir, ec)) {
        // An exception leaving the constructor would mean no window at all, so a failed intro is
        // logged and the menu shown.
        try {
            _start_intro(intro_dir);
        } catch (const std::exception& e) {
            log(QStringLiteral("[Init] Intro startup failed, skipping intro: %1").arg(QString::fromUtf8(e.what())));
            _after_intro();
        }
    } else {
        log(QStringLiteral("[Init] No Intro/ folder found, skipping intro."));
        _after_intro();
    }

    // The delay of 800 ms runs whether or not an intro plays. With the window as the timer's
    // context, the call is dropped if the window goes first.
    if (!_folders_created.empty())
        QTimer::singleShot(FOLDERS_CREATED_DELAY_MS, this, &ComicViewerApp::_show_folders_created_box);
}

// Defaulted here because the unique_ptr members need complete types to delete, and the header only
// declares them.
ComicViewerApp::~ComicViewerApp() = default;

void ComicViewerApp::_show_folders_created_box()
{
    show_message_box(this, QMessageBox::Information, QStringLiteral("Folders created"),
                     folders_created_text(base, _folders_created));
}

void ComicViewerApp::_start_intro(const fs::path& intro_dir)
{
    log(QStringLiteral("[Init] Starting intro from folder: %1").arg(display_path(intro_dir)));
    intro_player = std::make_unique<IntroPlayer>(
        this, intro_dir, [this] { _on_intro_finished(); }, [this](const QString& line) { log(line); }, INTRO_FPS);
    intro_player->start();
}

// Leaves intro_player in place, as resetting it here could destroy the player while its own
// callback still runs.
void ComicViewerApp::_on_intro_finished()
{
    log(QStringLiteral("[Init] Intro finished, showing menu."));
    _after_intro();
}

void ComicViewerApp::_after_intro()
{
    show_menu();
}

void ComicViewerApp::show_menu()
{
    // Stopped before the switch, so that no busy bar or put-off render comes up for a viewer that
    // is out of sight.
    _page_progress->stop();
    _render_retry->stop();
    _lay_out_screen(menu_frame, viewer_frame);
}

// removeWidget takes a frame out of the layout but leaves it a visible child, hence the hide. The
// index test keeps a screen that is already laid out from being added twice.
void ComicViewerApp::_lay_out_screen(QFrame* shown, QFrame* hidden)
{
    _screens->removeWidget(hidden);
    hidden->hide();
    if (_screens->indexOf(shown) < 0)
        _screens->addWidget(shown);
    shown->show();
}
