/*
 * Runs x-tiny-wm as a child process on the given display and kills it with the object; a maximize
 * request goes through a second run of the same program.
 */
#include "tests/e2e/tiny_window_manager.h"

#include <stdexcept>

TinyWindowManager::TinyWindowManager(const VirtualDisplay& display) : display_(display)
{
    end_with_parent(process_);
    process_.setProcessEnvironment(display.environment());
    process_.start(QStringLiteral(TNWL_X_TINY_WM), QStringList());
    // Returning before "ready" would let a test act with no window manager running.
    if (!process_.waitForReadyRead(10000) || !process_.readAllStandardOutput().startsWith("ready"))
        throw std::runtime_error("x-tiny-wm did not start");
}

TinyWindowManager::~TinyWindowManager()
{
    process_.kill();
    process_.waitForFinished(2000);
}

void TinyWindowManager::maximize(const QString& window) const
{
    display_.run_tool(QStringLiteral(TNWL_X_TINY_WM), {QStringLiteral("maximize"), window});
}
