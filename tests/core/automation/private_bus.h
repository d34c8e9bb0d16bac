#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

namespace zappit::test {

// A session bus of the test's own: a dbus-daemon child that starts services from one services
// folder, so tests running at once never meet on a shared bus, and bus activation can be watched.
// Killed, by its PID, when the object goes.
class PrivateBus {
public:
    // servicesDir: where activatable services are looked up; environment: what the daemon, and so
    // every program it starts, runs with.
    PrivateBus(const QString& servicesDir,
               const QProcessEnvironment& environment); // throws std::runtime_error
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    QString address() const { return address_; }

private:
    QTemporaryDir dir_;
    QProcess daemon_;
    QString address_;
};

} // namespace zappit::test
