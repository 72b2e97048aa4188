#pragma once

#include <QProcess>

class AccessibilityBus;

// A process on the accessibility bus that listens to every event as a screen reader does
// (atspi-listener); ends with the object.
class ScreenReaderStandIn {
public:
    explicit ScreenReaderStandIn(const AccessibilityBus& bus);
    ~ScreenReaderStandIn();
    ScreenReaderStandIn(const ScreenReaderStandIn&) = delete;
    ScreenReaderStandIn& operator=(const ScreenReaderStandIn&) = delete;

    qint64 process_id() const { return process_.processId(); }

private:
    QProcess process_;
};
