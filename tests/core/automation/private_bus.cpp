/*
 * Runs a throwaway dbus-daemon for a test. The constructor writes a session-bus configuration into
 * the object's temporary folder, starts the daemon in the foreground with that configuration, and
 * reads the bus address it prints; the destructor kills the daemon. The configuration points the
 * daemon at the caller's services folder. The daemon's environment carries this bus's own address,
 * so any program it activates connects back to this bus.
 */
#include "core/automation/private_bus.h"

#include <QDeadlineTimer>
#include <QFile>

#include <stdexcept>

namespace zappit::test {

namespace {

// Limit in milliseconds for the daemon to start, and a second limit of the same length for it to
// print its address, so a slow start can take up to twice this.
constexpr int kStartMs = 10000;

// Both paths are HTML-escaped because they go into XML; the default policy lets any connection own
// any name, send to any destination and eavesdrop.
QByteArray configFor(const QString& socket, const QString& servicesDir) {
    return QStringLiteral(
               "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
               " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
               "<busconfig>\n"
               "  <type>session</type>\n"
               "  <listen>unix:path=%1</listen>\n"
               "  <servicedir>%2</servicedir>\n"
               "  <policy context=\"default\">\n"
               "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
               "    <allow eavesdrop=\"true\"/>\n"
               "    <allow own=\"*\"/>\n"
               "  </policy>\n"
               "</busconfig>\n")
        .arg(socket.toHtmlEscaped(), servicesDir.toHtmlEscaped())
        .toUtf8();
}

} // namespace

PrivateBus::PrivateBus(const QString& servicesDir, const QProcessEnvironment& environment) {
    const QString config = dir_.filePath(QStringLiteral("bus.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(configFor(dir_.filePath(QStringLiteral("bus")), servicesDir)) < 0)
        throw std::runtime_error("cannot write the bus configuration");
    file.close();
    // Programs the bus starts find their way back to it as their session bus.
    const QString socket = dir_.filePath(QStringLiteral("bus"));
    // The caller's environment is copied and only the bus address is added or replaced.
    QProcessEnvironment childEnvironment = environment;
    childEnvironment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                            QStringLiteral("unix:path=") + socket);
    daemon_.setProcessEnvironment(childEnvironment);
    daemon_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    daemon_.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                   QStringLiteral("--print-address")});
    if (!daemon_.waitForStarted(kStartMs))
        throw std::runtime_error("cannot start dbus-daemon");
    const QDeadlineTimer deadline(kStartMs);
    // Waits in slices until a whole line can be read, the daemon exits, or the deadline passes;
    // with --print-address the first line the daemon writes is its address.
    while (!daemon_.canReadLine() && daemon_.state() == QProcess::Running && !deadline.hasExpired())
        daemon_.waitForReadyRead(int(deadline.remainingTime()));
    address_ = QString::fromUtf8(daemon_.readLine().trimmed());
    // An empty read means the daemon exited or printed nothing before the deadline.
    if (address_.isEmpty())
        throw std::runtime_error("dbus-daemon did not tell its address");
}

PrivateBus::~PrivateBus() {
    daemon_.kill();
    // Waiting here lets the child exit before dir_, which holds its socket and configuration, is
    // destroyed after this body.
    daemon_.waitForFinished(5000);
}

} // namespace zappit::test
