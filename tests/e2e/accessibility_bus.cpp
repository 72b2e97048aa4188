/*
 * Runs a session bus and an accessibility bus for one virtual display, and answers which process
 * stands behind a name on the latter. The constructor's steps build on each other: the session bus
 * yields an address, the launcher needs that address in its environment, and the accessibility bus
 * is then found through the session bus. The connection opened last stays registered with Qt under
 * a name, through which the query methods reach it until the destructor drops it.
 */
#include "tests/e2e/accessibility_bus.h"

#include "tests/e2e/e2e_support.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QElapsedTimer>
#include <QThread>

#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

constexpr int START_TIMEOUT_MS = 15000;
const QString REGISTRY = QStringLiteral("org.a11y.atspi.Registry");

// Qt keeps connections by name across the process, so the address in the name keeps two buses from
// sharing one.
QString session_connection_name(const QString& address) { return QStringLiteral("tnwl-session ") + address; }
QString a11y_connection_name(const QString& address) { return QStringLiteral("tnwl-a11y ") + address; }

// Waits in slices of 100 ms for up to 15 s, and stops early if the process ends. Without any
// output the result is empty, which the constructor treats as failure.
QString first_line_of(QProcess& process)
{
    QElapsedTimer clock;
    clock.start();
    while (!process.canReadLine() && clock.elapsed() < START_TIMEOUT_MS && process.state() != QProcess::NotRunning)
        process.waitForReadyRead(100);
    return QString::fromUtf8(process.readLine()).trimmed();
}

// The launcher owns this name once the accessibility bus is up.
QString accessibility_bus_address(const QDBusConnection& session)
{
    QElapsedTimer clock;
    clock.start();
    // Starting the launcher does not wait for the name to be owned, hence the polling. After a
    // timeout the call below is still made, so that its error text reaches the exception.
    while (!session.interface()->isServiceRegistered(QStringLiteral("org.a11y.Bus")) && clock.elapsed() < START_TIMEOUT_MS)
        QThread::msleep(50);
    const QDBusReply<QString> address = session.call(QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"), QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")));
    if (!address.isValid() || address.value().isEmpty())
        throw std::runtime_error("the accessibility bus did not start: " + address.error().message().toStdString());
    return address.value();
}

}  // namespace

AccessibilityBus::AccessibilityBus(const VirtualDisplay& display) : environment_(display.environment())
{
    // Where the launcher puts the bus's socket; it insists that only its owner may enter.
    fs::permissions(runtime_dir_.path(), fs::perms::owner_all, fs::perm_options::replace);
    environment_.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(runtime_dir_.path().string()));
    end_with_parent(session_bus_);
    session_bus_.setProcessEnvironment(environment_);
    session_bus_.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
    const QString session_address = first_line_of(session_bus_);
    if (session_address.isEmpty())
        throw std::runtime_error("no session bus");
    // Must precede the launcher's start, since a process gets its environment when it is started.
    environment_.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), session_address);
    end_with_parent(launcher_);
    launcher_.setProcessEnvironment(environment_);
    launcher_.start(QStringLiteral("/usr/libexec/at-spi-bus-launcher"), {QStringLiteral("--launch-immediately")});
    const QDBusConnection session = QDBusConnection::connectToBus(session_address, session_connection_name(session_address));
    address_ = accessibility_bus_address(session);
    QDBusConnection::disconnectFromBus(session_connection_name(session_address));
    QDBusConnection::connectToBus(address_, a11y_connection_name(address_));
}

AccessibilityBus::~AccessibilityBus()
{
    QDBusConnection::disconnectFromBus(a11y_connection_name(address_));
    // The launcher goes first because it is a client of the session bus. Each process gets 5 s to
    // end by itself before it is killed, then up to 2 s more.
    for (QProcess* process : {&launcher_, &session_bus_}) {
        process->terminate();
        if (!process->waitForFinished(5000))
            process->kill();
        process->waitForFinished(2000);
    }
}

QProcessEnvironment AccessibilityBus::environment() const
{
    // Set on a copy, so the bus processes themselves run without this variable.
    QProcessEnvironment environment = environment_;
    environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    return environment;
}

QDBusConnection AccessibilityBus::connection() const
{
    // Looks up the connection the constructor opened under this name; no new one is made.
    return QDBusConnection(a11y_connection_name(address_));
}

qint64 AccessibilityBus::process_of(const QString& name) const
{
    const QDBusReply<uint> pid = connection().interface()->servicePid(name);
    // 0 stands for a name without an owner or a failed query.
    return pid.isValid() ? qint64(pid.value()) : 0;
}

qint64 AccessibilityBus::registry_process() const
{
    // The reply is ignored: the blocking call is there to have the bus start the registry on
    // demand, so that it has a process to ask for.
    connection().call(QDBusMessage::createMethodCall(REGISTRY, QStringLiteral("/org/a11y/atspi/registry"), REGISTRY,
                                                     QStringLiteral("GetRegisteredEvents")));
    return process_of(REGISTRY);
}
