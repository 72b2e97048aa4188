#include "intro_player/widgets/intro_player.h"

#include "app/rules/file_names.h"
#include "intro_player/rules/intro_folder.h"

#include <QTimer>
#include <QWidget>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <exception>

namespace fs = std::filesystem;

namespace {

// Shortest form that reads back as the same number, so a rate of 30 prints as "30".
QString shortest(double value)
{
    char buffer[32];
    const auto result = std::to_chars(std::begin(buffer), std::end(buffer), value);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

QString one_decimal(double value)
{
    char buffer[64];
    const auto result = std::to_chars(std::begin(buffer), std::end(buffer), value, std::chars_format::fixed, 1);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

QString describe(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

}  // namespace

IntroPlayer::IntroPlayer(QWidget* root_window, fs::path dir, std::function<void()> finished, LogFn log_fn,
                         double rate)
    : root(root_window), intro_dir(std::move(dir)), on_finished(std::move(finished)),
      log(log_fn ? std::move(log_fn) : LogFn([](const QString&) {})), fps(rate), frame_duration(1.0 / rate)
{
}

// The player may go from within its timer's own tick (by the finish callback), so the timer
// goes by deleteLater.
IntroPlayer::~IntroPlayer()
{
    _destroy_ui();
    if (_tick_timer)
        _tick_timer->deleteLater();
}

void IntroPlayer::start()
{
    std::error_code ec;
    if (!fs::is_directory(intro_dir, ec)) {
        log(QStringLiteral("[Intro] Intro folder not found, skipping: %1").arg(display_path(intro_dir)));
        _finish();
        return;
    }
    IntroEntries entries = list_intro_folder(intro_dir);
    if (entries.frames.empty()) {
        log(QStringLiteral("[Intro] No PNG frames in %1, skipping intro.").arg(display_path(intro_dir)));
        _finish();
        return;
    }
    frame_files = std::move(entries.frames);
    if (!entries.soundtracks.empty())
        soundtrack_file = std::move(entries.soundtracks.front());
    current_index = -1;
    const auto count = static_cast<double>(frame_files.size());
    log(QStringLiteral("[Intro] Loaded %1 frames from %2 (%3 fps, ~%4s)")
            .arg(frame_files.size())
            .arg(display_path(intro_dir), shortest(fps), one_decimal(count / fps)));
    try {
        _build_ui();
        _start_audio();
        start_time = clock();
        _tick();
    } catch (...) {
        // The caller shows the menu instead; it must not lie hidden under a dead overlay.
        _stop_sound();
        _destroy_ui();
        throw;
    }
}

void IntroPlayer::_tick()
{
    const double elapsed = clock() - *start_time;
    const double position = elapsed / frame_duration;
    if (position >= static_cast<double>(frame_files.size())) {
        _stop_sound();
        _destroy_ui();
        _finish();
        return;
    }
    const auto due = static_cast<int>(std::floor(position));
    if (due != current_index) {
        current_index = due;
        _show_frame(current_index);
    }
    _schedule_tick();
}

// One timer serves every tick; it is made at the first and kept until the player goes.
void IntroPlayer::_schedule_tick()
{
    if (!_tick_timer) {
        _tick_timer = new QTimer(root);
        _tick_timer->setSingleShot(true);
        _tick_timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(_tick_timer, &QTimer::timeout, _tick_timer, [this] { _tick_from_event_loop(); });
    }
    _tick_timer->start(tick_ms);
    after_id = _tick_timer;
}

// A failure escaping a tick would otherwise leave the window black for good: report it
// as the event loop would, then end the intro so that the menu comes up.
void IntroPlayer::_tick_from_event_loop()
{
    try {
        _tick();
    } catch (...) {
        std::fprintf(stderr, "Intro stopped by a failure: %s\n", describe(std::current_exception()).toLocal8Bit().constData());
        _stop_sound();
        _destroy_ui();
        _finish();
    }
}

void IntroPlayer::_cancel_tick()
{
    if (after_id)
        after_id->stop();
    after_id = nullptr;
}

void IntroPlayer::_stop_sound()
{
    if (!sound.available)
        return;
    try {
        sound.stop();
    } catch (...) {
        // A stop request that fails leaves nothing for the intro to do: it ends all the same.
    }
}

void IntroPlayer::_finish()
{
    if (!on_finished)
        return;
    try {
        on_finished();
    } catch (...) {
        log(QStringLiteral("[Intro] on_finished callback error: %1").arg(describe(std::current_exception())));
    }
}
