#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <stdexcept>

namespace zappitctl {

// A failed step, with the message for the user and the exit code it ends the program with.
class Failure : public std::runtime_error {
public:
    Failure(int exitCode, const QString& message)
        : std::runtime_error(message.toStdString()), exitCode_(exitCode), message_(message) {}
    int exitCode() const { return exitCode_; }
    const QString& message() const { return message_; }

private:
    int exitCode_;
    QString message_;
};

enum ExitCode { Ok = 0, Refused = 1, Usage = 2, Unreachable = 3, DeviceSilent = 4 };

// One automation object of the remote, made at construction (the bus starts Zappit when no copy
// runs) and released at destruction.
class ZappitClient {
public:
    // service: the bus name of the remote to drive, Zappit.SonyZappit or a named remote's.
    ZappitClient(const QDBusConnection& bus, const QString& service);
    ~ZappitClient();
    ZappitClient(const ZappitClient&) = delete;
    ZappitClient& operator=(const ZappitClient&) = delete;

    // Throws Failure(Refused) when no device is connected or the device refuses the code, and
    // Failure(DeviceSilent) when the device did not answer.
    void send(const QString& code);
    // "-" when no slot has the name.
    QString code(const QString& name);
    void setHidden(bool hidden);
    // Wakes the remote's device and waits until it is connected. Throws Failure(Refused) when it
    // cannot be woken.
    void wake();
    // "active", "standby", "off" or "unknown".
    QString powerStatus();
    // Switches the device on or off; throws Failure(Refused) with the device's reason in words.
    void setPower(bool on);
    // The names of the device's inputs or apps, in its order.
    QStringList inputs();
    QStringList apps();
    void setInput(const QString& nameOrUri);
    void launchApp(const QString& nameOrUri);

private:
    QDBusMessage call(const QString& method, const QVariantList& arguments, int timeoutMs);

    QDBusConnection bus_;
    QString service_;
    QString path_; // of the object CreateInstance made
};

} // namespace zappitctl
