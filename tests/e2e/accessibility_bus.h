#pragma once

#include "tests/support/temp_dir.h"

#include <QDBusConnection>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

class VirtualDisplay;

// A private session bus with at-spi's accessibility bus on it, as a desktop session has for a
// screen reader; nothing of it reaches the machine's own buses, and all of it ends with the
// object (or with the test, should it crash).
class AccessibilityBus {
public:
    explicit AccessibilityBus(const VirtualDisplay& display);
    ~AccessibilityBus();
    AccessibilityBus(const AccessibilityBus&) = delete;
    AccessibilityBus& operator=(const AccessibilityBus&) = delete;

    // What a program needs to find the bus, with the toolkit's accessibility turned on for it.
    QProcessEnvironment environment() const;
    // The accessibility bus itself, and a connection of this process to it.
    const QString& address() const { return address_; }
    QDBusConnection connection() const;
    // The process behind a connection to the accessibility bus, by its name; 0 when none.
    qint64 process_of(const QString& name) const;
    // at-spi's registry, started on first use, which passes on who listens to which events.
    qint64 registry_process() const;
    // The accessibility bus's own daemon, which carries every message.
    qint64 daemon_process() const { return process_of(QStringLiteral("org.freedesktop.DBus")); }

private:
    TempDir runtime_dir_;
    QProcessEnvironment environment_;
    QProcess session_bus_;
    QProcess launcher_;
    QString address_;
};
