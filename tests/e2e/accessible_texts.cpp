/*
 * Walks a program's tree of accessible objects over the accessibility bus with blocking D-Bus
 * calls. Both entry points turn the process id into the program's unique bus name, begin at its
 * root object and ask for children as they go, holding the objects still to visit in a local list.
 * Nothing is kept between calls. A failed reply counts as an empty answer, so an object that
 * vanishes midway adds nothing and does not stop the walk.
 */
#include "tests/e2e/accessible_texts.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>

#include <deque>
#include <utility>
#include <vector>

namespace {

const QString ACCESSIBLE = QStringLiteral("org.a11y.atspi.Accessible");
const QString TEXT = QStringLiteral("org.a11y.atspi.Text");

using Object = std::pair<QString, QString>;  // bus name and object path

QDBusMessage ask(const QDBusConnection& bus, const Object& object, const QString& interface, const QString& method,
                 const QVariantList& arguments = {})
{
    QDBusMessage message = QDBusMessage::createMethodCall(object.first, object.second, interface, method);
    message.setArguments(arguments);
    return bus.call(message);
}

std::vector<Object> children_of(const QDBusConnection& bus, const Object& object)
{
    const QDBusMessage reply = ask(bus, object, ACCESSIBLE, QStringLiteral("GetChildren"));
    std::vector<Object> children;
    if (reply.type() != QDBusMessage::ReplyMessage)
        return children;
    // The reply is an array of (bus name, path) structures that QtDBus hands over undecoded. The
    // argument must be const: that picks the reading overloads of beginStructure and endArray,
    // where a non-const one would pick those for writing.
    const auto array = reply.arguments().value(0).value<QDBusArgument>();
    array.beginArray();
    while (!array.atEnd()) {
        QString name;
        QDBusObjectPath path;
        array.beginStructure();
        array >> name >> path;
        array.endStructure();
        children.emplace_back(name, path.path());
    }
    array.endArray();
    return children;
}

bool offers_text(const QDBusConnection& bus, const Object& object)
{
    const QDBusReply<QStringList> interfaces = ask(bus, object, ACCESSIBLE, QStringLiteral("GetInterfaces"));
    return interfaces.isValid() && interfaces.value().contains(TEXT);
}

QString text_of(const QDBusConnection& bus, const Object& object)
{
    // From offset 0 to -1, which at-spi takes as the end of the text.
    const QDBusReply<QString> text = ask(bus, object, TEXT, QStringLiteral("GetText"), {0, -1});
    return text.value().replace(QChar::ParagraphSeparator, u'\n');
}

QString name_of(const QDBusConnection& bus, const Object& object)
{
    const QDBusReply<QVariant> name = ask(bus, object, QStringLiteral("org.freedesktop.DBus.Properties"),
                                          QStringLiteral("Get"), {ACCESSIBLE, QStringLiteral("Name")});
    return name.value().toString();
}

QString bus_name_of(const QDBusConnection& bus, qint64 pid)
{
    // The list mixes well-known names with unique ones such as ":1.5". Only the unique ones are
    // asked for their process, and the first match wins.
    for (const QString& name : bus.interface()->registeredServiceNames().value()) {
        if (name.startsWith(u':') && bus.interface()->servicePid(name).value() == uint(pid))
            return name;
    }
    return {};
}

}  // namespace

QStringList accessible_texts(const QDBusConnection& bus, qint64 pid)
{
    const QString name = bus_name_of(bus, pid);
    QStringList texts;
    if (name.isEmpty())
        return texts;
    std::vector<Object> pending{{name, QStringLiteral("/org/a11y/atspi/accessible/root")}};
    while (!pending.empty()) {
        // Taking from the back makes the walk depth first with siblings reversed: of children A
        // and B, B's whole subtree comes before A. Callers cannot rely on reading order.
        const Object object = pending.back();
        pending.pop_back();
        if (offers_text(bus, object))
            texts += text_of(bus, object);
        for (Object& child : children_of(bus, object))
            pending.push_back(std::move(child));
    }
    return texts;
}

std::optional<QStringList> accessible_child_names(const QDBusConnection& bus, qint64 pid, const QString& name)
{
    const QString bus_name = bus_name_of(bus, pid);
    if (bus_name.isEmpty())
        return std::nullopt;
    std::deque<Object> pending{{bus_name, QStringLiteral("/org/a11y/atspi/accessible/root")}};
    while (!pending.empty()) {
        const Object object = pending.front();
        pending.pop_front();
        const std::vector<Object> children = children_of(bus, object);
        if (name_of(bus, object) == name) {
            QStringList names;
            for (const Object& child : children)
                names << name_of(bus, child);
            return names;
        }
        // Joining at the back finishes one level before the next begins, which makes the match the
        // shallowest.
        pending.insert(pending.end(), children.begin(), children.end());
    }
    return std::nullopt;
}
