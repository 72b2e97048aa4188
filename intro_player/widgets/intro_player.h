#pragma once

#include "intro_player/platform/sound_facility.h"
#include "intro_player/rules/monotonic_clock.h"

#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QString>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class EventHook;
class QFrame;
class QLabel;
class QTimer;
class QWidget;

// Plays the start-up animation from a folder of PNG frames over the whole root window,
// paced by a clock, with the folder's first WAV file as soundtrack where the platform has
// a player. Fields and steps are public so that tests can drive them one by one.
class IntroPlayer {
public:
    using LogFn = std::function<void(const QString&)>;

    IntroPlayer(QWidget* root, std::filesystem::path intro_dir, std::function<void()> on_finished,
                LogFn log_fn = {}, double fps = 30);
    ~IntroPlayer();
    IntroPlayer(const IntroPlayer&) = delete;
    IntroPlayer& operator=(const IntroPlayer&) = delete;

    void start();

    void _build_ui();
    void _start_audio();
    void _tick();
    void _show_frame(int index);
    void _destroy_ui();
    void _finish();

    QWidget* root;
    std::filesystem::path intro_dir;
    std::function<void()> on_finished;
    LogFn log;
    double fps;
    double frame_duration;
    int tick_ms = 5;
    std::vector<std::string> frame_files;  // names within intro_dir, as the file system gave them
    std::optional<std::string> soundtrack_file;  // the first WAV file's name within intro_dir, if any
    int current_index = -1;
    std::optional<double> start_time;
    QPointer<QFrame> frame;
    QPointer<QWidget> canvas;
    std::optional<QPixmap> _photo;
    QPointer<QTimer> after_id;

    // Seams: tests and benchmarks put in a clock or a sound facility of their own before start.
    MonotonicClock clock = steady_seconds;
    SoundFacility sound = platform_sound_facility();

private:
    void _schedule_tick();
    void _cancel_tick();
    void _tick_from_event_loop();
    void _stop_sound();
    void _place_photo(QSize area, qreal ratio);

    QPointer<QTimer> _tick_timer;       // the one timer of every tick, a child of root; after_id while due
    QPointer<QLabel> _picture;          // the canvas's one item, showing _photo
    QImage _spare_pixels;               // the picture shown before, its memory kept for the next one
    QPointer<EventHook> _follow_root;  // keeps the overlay over the whole root
};
