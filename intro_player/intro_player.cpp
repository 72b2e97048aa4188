#include "intro_player/intro_player.h"

// Placeholder until the intro lands: skips straight to the finish callback.

IntroPlayer::IntroPlayer(QWidget* root_window, std::filesystem::path dir, std::function<void()> finished,
                         LogFn log_fn, double rate)
    : root(root_window), intro_dir(std::move(dir)), on_finished(std::move(finished)),
      log(log_fn ? std::move(log_fn) : LogFn([](const QString&) {})), fps(rate)
{
}

void IntroPlayer::start()
{
    _finish();
}

void IntroPlayer::_finish()
{
    if (on_finished)
        on_finished();
}
