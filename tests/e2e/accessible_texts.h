#pragma once

#include <QDBusConnection>
#include <QStringList>

#include <optional>

// The texts of a program's objects that offer at-spi's text interface, as a screen reader reads
// them over the accessibility bus: every object of the program's tree, asked in turn. Paragraphs
// end in '\n'. `pid` is the program's process; empty when it is not on the bus.
QStringList accessible_texts(const QDBusConnection& bus, qint64 pid);

// The names of the children of the program's first object named `name`, looked for breadth first;
// none when it has no such object.
std::optional<QStringList> accessible_child_names(const QDBusConnection& bus, qint64 pid, const QString& name);
