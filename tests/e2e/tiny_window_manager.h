#pragma once

#include "tests/e2e/e2e_support.h"

#include <QProcess>
#include <QString>

// x-tiny-wm on a virtual display, for as long as the object lives: enough of a window manager for
// fullscreen and maximizing, which the toolkit leaves to one.
class TinyWindowManager {
public:
    explicit TinyWindowManager(const VirtualDisplay& display);
    ~TinyWindowManager();
    TinyWindowManager(const TinyWindowManager&) = delete;
    TinyWindowManager& operator=(const TinyWindowManager&) = delete;

    // As a title bar's maximize button asks.
    void maximize(const QString& window) const;

private:
    const VirtualDisplay& display_;
    QProcess process_;
};
