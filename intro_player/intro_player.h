#pragma once

#include <QString>

#include <filesystem>
#include <functional>

class QWidget;

// Plays the start-up animation from a folder of PNG frames over the whole root window.
class IntroPlayer {
public:
    using LogFn = std::function<void(const QString&)>;

    IntroPlayer(QWidget* root, std::filesystem::path intro_dir, std::function<void()> on_finished,
                LogFn log_fn = {}, double fps = 30);

    void start();

private:
    void _finish();

    QWidget* root;
    std::filesystem::path intro_dir;
    std::function<void()> on_finished;
    LogFn log;
    double fps;
};
