// atspi-listener ADDRESS: stands in for a screen reader on the accessibility bus at ADDRESS. It asks
// at-spi's registry for every object, window and focus event, as a screen reader does, so that
// programs send them; takes them in; and prints "listening" once they come.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>

#include <cstdio>

namespace {

bool call(const QDBusConnection& bus, const QDBusMessage& message)
{
    return bus.call(message).type() == QDBusMessage::ReplyMessage;
}

bool register_event(const QDBusConnection& bus, const QString& event)
{
    const QString registry = QStringLiteral("org.a11y.atspi.Registry");
    QDBusMessage message = QDBusMessage::createMethodCall(registry, QStringLiteral("/org/a11y/atspi/registry"), registry,
                                                          QStringLiteral("RegisterEvent"));
    message << event << QStringList() << QString();
    return call(bus, message);
}

// The bus passes on to a connection only the signals it asked for.
bool receive_events(const QDBusConnection& bus)
{
    QDBusMessage message = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                                          QStringLiteral("org.freedesktop.DBus"), QStringLiteral("AddMatch"));
    message << QStringLiteral("type='signal',path_namespace='/org/a11y/atspi'");
    return call(bus, message);
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    const QDBusConnection bus = QDBusConnection::connectToBus(QString::fromLocal8Bit(argv[1]), QStringLiteral("a11y"));
    if (!bus.isConnected() || !receive_events(bus))
        return 1;
    for (const char* event : {"object:", "window:", "focus:"}) {
        if (!register_event(bus, QString::fromLatin1(event)))
            return 1;
    }
    std::puts("listening");
    std::fflush(stdout);
    return app.exec();
}
