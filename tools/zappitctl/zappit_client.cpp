#include "zappit_client.h"

#include "automation/automation_errors.h"
#include "automation/named_uri.h"
#include "isonyzappit_proxy.h"
#include "sonyzappit_proxy.h"

#include <QDBusMetaType>

namespace zappitctl {

namespace {

const QString service = QStringLiteral("Zappit.SonyZappit");
// Starting the remote by the bus includes finding its device on the network, which takes seconds.
constexpr int startTimeoutMs = 30000;
// A device that never answers is given up by the remote well within this.
constexpr int callTimeoutMs = 30000;
// Waking looks for the device for 30 s, then connects it.
constexpr int wakeTimeoutMs = 60000;

QString unreachable(const QDBusError& error) {
    return QStringLiteral("cannot reach the Zappit remote: ") + error.message();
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

template <typename Reply> void check(Reply& reply, int exitCode, const QString& what) {
    reply.waitForFinished();
    if (!reply.isError())
        return;
    const QDBusError error = reply.error();
    const int code = exitCodeOfRemoteError(error.name(), exitCode);
    if (code == Unreachable && error.name().startsWith(QLatin1StringView(zappit::automation_errors::Prefix)))
        throw Failure(Unreachable,
                      QStringLiteral("the remote did not carry out the command: ") + error.message());
    if (code == Unreachable)
        throw Failure(Unreachable, unreachable(error));
    if (code == Usage)
        throw Failure(Usage, error.message());
    throw Failure(code, what + error.message());
}

} // namespace

ZappitClient::ZappitClient(const QDBusConnection& bus) {
    qDBusRegisterMetaType<zappit::NamedUri>();
    qDBusRegisterMetaType<zappit::NamedUris>();
    if (!bus.isConnected())
        throw Failure(Unreachable, unreachable(bus.lastError()));
    ZappitSonyZappitInterface factory(service, QStringLiteral("/Zappit/SonyZappit"), bus);
    factory.setTimeout(startTimeoutMs);
    QDBusPendingReply<QDBusObjectPath> path = factory.CreateInstance();
    check(path, Unreachable, QStringLiteral("cannot reach the Zappit remote: "));
    object_ = std::make_unique<ZappitISonyZappitInterface>(service, path.value().path(), bus);
    object_->setTimeout(callTimeoutMs);
}

ZappitClient::~ZappitClient() {
    // Leaving the bus would release the object too; saying so is quicker for the remote.
    object_->Release().waitForFinished();
}

void ZappitClient::send(const QString& code) {
    QDBusPendingReply<int> sent = object_->SendIRCC(code);
    check(sent, Refused, QStringLiteral("the device refused the command: "));
    if (sent.value() == 0)
        throw Failure(Refused, QStringLiteral("the remote has no device connected"));
}

QString ZappitClient::code(const QString& name) {
    QDBusPendingReply<QString> code = object_->GetIRCC(name);
    check(code, Refused, QString());
    return code.value();
}

void ZappitClient::setHidden(bool hidden) {
    QDBusPendingReply<> done = object_->HideForm(hidden ? 1 : 0);
    check(done, Refused, QString());
}

void ZappitClient::wake() {
    object_->setTimeout(wakeTimeoutMs);
    QDBusPendingReply<int> woken = object_->WakeDevice();
    check(woken, Refused, QStringLiteral("cannot wake the device: "));
    object_->setTimeout(callTimeoutMs);
    if (woken.value() == 0)
        throw Failure(Refused, QStringLiteral("cannot wake the device"));
}

QString ZappitClient::powerStatus() {
    QDBusPendingReply<QString> status = object_->GetPowerStatus();
    check(status, Refused, QString());
    return status.value();
}

void ZappitClient::setPower(bool on) {
    // Switching on may mean Wake-on-LAN and the search for the device that follows.
    object_->setTimeout(wakeTimeoutMs);
    QDBusPendingReply<int> done = object_->SetPower(on);
    check(done, Refused,
          on ? QStringLiteral("cannot switch the device on: ")
             : QStringLiteral("cannot switch the device off: "));
    object_->setTimeout(callTimeoutMs);
    if (done.value() == 0)
        throw Failure(Refused, QStringLiteral("the remote has no device to switch"));
}

namespace {

QStringList namesOf(const zappit::NamedUris& list) {
    QStringList names;
    for (const zappit::NamedUri& entry : list)
        names << entry.name;
    return names;
}

} // namespace

QStringList ZappitClient::inputs() {
    QDBusPendingReply<zappit::NamedUris> list = object_->ListInputs();
    check(list, Refused, QStringLiteral("cannot list the inputs: "));
    return namesOf(list.value());
}

QStringList ZappitClient::apps() {
    QDBusPendingReply<zappit::NamedUris> list = object_->ListApps();
    check(list, Refused, QStringLiteral("cannot list the apps: "));
    return namesOf(list.value());
}

void ZappitClient::setInput(const QString& nameOrUri) {
    QDBusPendingReply<int> done = object_->SetInput(nameOrUri);
    check(done, Refused, QStringLiteral("cannot switch the input: "));
}

void ZappitClient::launchApp(const QString& nameOrUri) {
    QDBusPendingReply<int> done = object_->LaunchApp(nameOrUri);
    check(done, Refused, QStringLiteral("cannot start the app: "));
}

} // namespace zappitctl
