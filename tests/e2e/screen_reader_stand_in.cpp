/*
 * Starts the listener process on the given bus and returns from the constructor only once it
 * reports that it is listening, so later events find it ready.
 */
#include "tests/e2e/screen_reader_stand_in.h"

#include "tests/e2e/accessibility_bus.h"
#include "tests/e2e/e2e_support.h"

#include <stdexcept>

ScreenReaderStandIn::ScreenReaderStandIn(const AccessibilityBus& bus)
{
    end_with_parent(process_);
    process_.start(QStringLiteral(TNWL_ATSPI_LISTENER), {bus.address()});
    if (!process_.waitForReadyRead(15000) || !process_.readLine().startsWith("listening"))
        throw std::runtime_error("the screen reader's stand-in did not start listening");
}

ScreenReaderStandIn::~ScreenReaderStandIn()
{
    // Kills outright, then waits so that the process is gone before its QProcess is destroyed.
    process_.kill();
    process_.waitForFinished(5000);
}
