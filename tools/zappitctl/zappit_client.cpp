#include "zappit_client.h"

#include "core/automation/automation_errors.h"
#include "core/automation/named_uri.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>

namespace zappitctl {

namespace {

// The factory's interface keeps its name whichever remote owns the bus name.
const QString factoryInterface = QStringLiteral("Zappit.SonyZappit");
const QString objectInterface = QStringLiteral("Zappit.ISonyZappit");
// Starting the remote by the bus includes finding its device on the network, which takes seconds.
constexpr int startTimeoutMs = 30000;
// A device that never answers is given up by the remote well within this.
constexpr int callTimeoutMs = 30000;
// Waking looks for the device for 30 s, then connects it.
constexpr int wakeTimeoutMs = 60000;

// The bus's and the remote's own words stay as they came.
QString unreachable(const QDBusError& error) {
    return QCoreApplication::translate("zappitctl", "cannot reach the Zappit remote: %1")
        .arg(error.message());
}

// The remote's own errors: the device gave no answer, or it (or the remote) refused. A remote of an
// earlier version answers every refusal with the bus's generic failure.
int exitCodeOfRemoteError(const QString& name, int refusedCode) {
    namespace errors = zappit::automation_errors;
    if (name == QLatin1StringView(errors::DeviceUnreachable))
        return DeviceSilent;
    if (name == QLatin1StringView(errors::ArgumentTooLong))
        return Usage;
    if (name == QLatin1StringView(errors::Busy) || name == QLatin1StringView(errors::Expired))
        return Unreachable;
    if (name.startsWith(QLatin1StringView(errors::Prefix)) ||
        name == QDBusError::errorString(QDBusError::Failed))
        return refusedCode;
    return Unreachable;
}

// The reply's first value when it is a reply of this signature; else the error, as Failure, in `what`
// (its %1 the error's own words) when that is given.
QVariant checked(const QDBusMessage& reply, const char* signature, int exitCode, const QString& what) {
    if (reply.type() == QDBusMessage::ReplyMessage) {
        if (reply.signature() == QLatin1StringView(signature))
            return reply.arguments().value(0);
        throw Failure(Unreachable,
                      QCoreApplication::translate(
                          "zappitctl", "cannot reach the Zappit remote: unexpected reply signature \"%1\"")
                          .arg(reply.signature()));
    }
    const QDBusError error(reply);
    const int code = exitCodeOfRemoteError(error.name(), exitCode);
    if (code == Unreachable && error.name().startsWith(QLatin1StringView(zappit::automation_errors::Prefix)))
        throw Failure(Unreachable,
                      QCoreApplication::translate("zappitctl", "the remote did not carry out the command: %1")
                          .arg(error.message()));
    if (code == Unreachable)
        throw Failure(Unreachable, unreachable(error));
    if (code == Usage)
        throw Failure(Usage, error.message());
    throw Failure(code, what.isEmpty() ? error.message() : what.arg(error.message()));
}

} // namespace

// Plain method calls, not Qt's generated proxies: a proxy of a well-known name subscribes to changes
// of the name's owner and asks the bus for the current one, two more requests to the bus for each
// proxy, which a command that makes three calls and ends has no use for.
ZappitClient::ZappitClient(const QDBusConnection& bus, const QString& service)
    : bus_(bus), service_(service) {
    if (!bus_.isConnected())
        throw Failure(Unreachable, unreachable(bus_.lastError()));
    const QDBusMessage create = QDBusMessage::createMethodCall(
        service_, QStringLiteral("/Zappit/SonyZappit"), factoryInterface, QStringLiteral("CreateInstance"));
    path_ = checked(bus_.call(create, QDBus::Block, startTimeoutMs), "o", Unreachable,
                    QCoreApplication::translate("zappitctl", "cannot reach the Zappit remote: %1"))
                .value<QDBusObjectPath>()
                .path();
}

ZappitClient::~ZappitClient() {
    // Leaving the bus would release the object too; saying so is quicker for the remote.
    call(QStringLiteral("Release"), {}, callTimeoutMs);
}

QDBusMessage ZappitClient::call(const QString& method, const QVariantList& arguments, int timeoutMs) {
    QDBusMessage message = QDBusMessage::createMethodCall(service_, path_, objectInterface, method);
    message.setArguments(arguments);
    return bus_.call(message, QDBus::Block, timeoutMs);
}

void ZappitClient::send(const QString& code) {
    const QVariant sent =
        checked(call(QStringLiteral("SendIRCC"), {code}, callTimeoutMs), "i", Refused,
                QCoreApplication::translate("zappitctl", "the device refused the command: %1"));
    if (sent.toInt() == 0)
        throw Failure(Refused,
                      QCoreApplication::translate("zappitctl", "the remote has no device connected"));
}

QString ZappitClient::code(const QString& name) {
    return checked(call(QStringLiteral("GetIRCC"), {name}, callTimeoutMs), "s", Refused, QString())
        .toString();
}

void ZappitClient::setHidden(bool hidden) {
    checked(call(QStringLiteral("HideForm"), {hidden ? 1 : 0}, callTimeoutMs), "", Refused, QString());
}

void ZappitClient::wake() {
    const QVariant woken = checked(call(QStringLiteral("WakeDevice"), {}, wakeTimeoutMs), "i", Refused,
                                   QCoreApplication::translate("zappitctl", "cannot wake the device: %1"));
    if (woken.toInt() == 0)
        throw Failure(Refused, QCoreApplication::translate("zappitctl", "cannot wake the device"));
}

QString ZappitClient::powerStatus() {
    return checked(call(QStringLiteral("GetPowerStatus"), {}, callTimeoutMs), "s", Refused, QString())
        .toString();
}

void ZappitClient::setPower(bool on) {
    // Switching on may mean Wake-on-LAN and the search for the device that follows.
    const QVariant done =
        checked(call(QStringLiteral("SetPower"), {on}, wakeTimeoutMs), "i", Refused,
                on ? QCoreApplication::translate("zappitctl", "cannot switch the device on: %1")
                   : QCoreApplication::translate("zappitctl", "cannot switch the device off: %1"));
    if (done.toInt() == 0)
        throw Failure(Refused,
                      QCoreApplication::translate("zappitctl", "the remote has no device to switch"));
}

namespace {

QStringList namesOf(const QVariant& reply) {
    const zappit::NamedUris list = qdbus_cast<zappit::NamedUris>(reply.value<QDBusArgument>());
    QStringList names;
    for (const zappit::NamedUri& entry : list)
        names << entry.name;
    return names;
}

} // namespace

QStringList ZappitClient::inputs() {
    return namesOf(checked(call(QStringLiteral("ListInputs"), {}, callTimeoutMs), "a(ss)", Refused,
                           QCoreApplication::translate("zappitctl", "cannot list the inputs: %1")));
}

QStringList ZappitClient::apps() {
    return namesOf(checked(call(QStringLiteral("ListApps"), {}, callTimeoutMs), "a(ss)", Refused,
                           QCoreApplication::translate("zappitctl", "cannot list the apps: %1")));
}

void ZappitClient::setInput(const QString& nameOrUri) {
    checked(call(QStringLiteral("SetInput"), {nameOrUri}, callTimeoutMs), "i", Refused,
            QCoreApplication::translate("zappitctl", "cannot switch the input: %1"));
}

void ZappitClient::launchApp(const QString& nameOrUri) {
    checked(call(QStringLiteral("LaunchApp"), {nameOrUri}, callTimeoutMs), "i", Refused,
            QCoreApplication::translate("zappitctl", "cannot start the app: %1"));
}

} // namespace zappitctl
