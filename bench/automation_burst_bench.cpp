// A burst of SendIRCC calls from many clients at once to a slow device, through the automation
// server on a private bus: how many codes reached the device, when the last one did, and what the
// clients were told. Prints its figures; bounded in count (the calls of one burst) and time.
//
// Usage: bench_automation_burst [CALLS] [DEVICE_MS] [--unbounded]
// --unbounded lifts the queue's expiry and bounds, as sends were served before they had
// them: every call waits for its turn, however long.
#include "core/automation/automation_server.h"
#include "core/automation/private_bus.h"
#include "support/fake_device_platform.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <limits>
#include <map>
#include <thread>

namespace {

using namespace zappit;
using Clock = std::chrono::steady_clock;

class SlowService : public testing::FakeService {
public:
    explicit SlowService(std::chrono::milliseconds each)
        : FakeService(DeviceSession::irccServiceId), each_(each) {}
    void invokeAction(const QString&, const UpnpArguments&, const HttpHeaders&) override {
        std::this_thread::sleep_for(each_);
        last = Clock::now();
        ++reached;
    }
    int reached = 0;
    Clock::time_point last{};

private:
    std::chrono::milliseconds each_;
};

QDBusMessage call(const QString& path, const QString& interface, const QString& method,
                  const QVariantList& arguments = {}) {
    QDBusMessage message =
        QDBusMessage::createMethodCall(AutomationServer::serviceName, path, interface, method);
    message.setArguments(arguments);
    return message;
}

bool waitAll(const std::vector<QDBusPendingCall>& pending, int ms) {
    QElapsedTimer timer;
    timer.start();
    for (const QDBusPendingCall& p : pending) {
        while (!p.isFinished()) {
            if (timer.elapsed() > ms)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool unbounded = args.contains(QStringLiteral("--unbounded"));
    const int calls = args.value(1, QStringLiteral("2000")).toInt();
    const int deviceMs = args.value(2, QStringLiteral("45")).toInt();
    // A client waits for at most this many replies at once on the session bus (128 by default), and
    // for at most 16 sends of its own in the server's queue.
    const int perClient = CallQueue::kDefaultPerClient;
    const int clients = (calls + perClient - 1) / perClient;

    QTemporaryDir dir;
    test::PrivateBus bus(dir.path(), QProcessEnvironment::systemEnvironment());
    QDBusConnection serverBus = QDBusConnection::connectToBus(bus.address(), QStringLiteral("server"));
    testing::FakeDevicePlatform platform;
    DeviceSession session(platform);
    auto device = std::make_shared<SlowService>(std::chrono::milliseconds(deviceMs));
    session.irccService = device;
    CommandSlots slots;
    AutomationContext context{session, slots, {}};
    AutomationServer server(context, false, serverBus);
    if (server.start() != AutomationServer::Outcome::Serving) {
        std::fprintf(stderr, "cannot serve on the private bus\n");
        return 1;
    }
    if (unbounded) {
        server.sends().setExpiry(std::chrono::milliseconds(std::numeric_limits<int>::max()));
        server.sends().setPerClientLimit(std::numeric_limits<int>::max());
        server.sends().setTotalLimit(std::numeric_limits<int>::max());
    }

    std::vector<std::pair<QDBusConnection, QString>> objects;
    for (int c = 0; c < clients; ++c) {
        QDBusConnection client =
            QDBusConnection::connectToBus(bus.address(), QStringLiteral("client%1").arg(c));
        QDBusPendingCall made = client.asyncCall(call(
            AutomationServer::objectPath, AutomationServer::serviceName, QStringLiteral("CreateInstance")));
        waitAll({made}, 10000);
        objects.emplace_back(client, made.reply().arguments().value(0).value<QDBusObjectPath>().path());
    }

    std::vector<QDBusPendingCall> pending;
    const Clock::time_point burst = Clock::now();
    for (int i = 0; i < calls; ++i) {
        const auto& [client, path] = objects[size_t(i / perClient)];
        // A client's usual reply time-out: 25 s.
        pending.push_back(
            client.asyncCall(call(path, QStringLiteral("Zappit.ISonyZappit"), QStringLiteral("SendIRCC"),
                                  {QStringLiteral("AAAAAQAAAAEAAAASAw==")})));
    }
    // Bounded: every call is answered or timed out at the client by then.
    const int limitMs = calls * deviceMs + 30000;
    const bool allDone = waitAll(pending, limitMs);
    // The unbounded queue goes on after the clients gave up; wait for the device to see the rest.
    QElapsedTimer tail;
    tail.start();
    int seen = -1;
    while (seen != device->reached && tail.elapsed() < limitMs) {
        seen = device->reached;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
        std::this_thread::sleep_for(std::chrono::milliseconds(deviceMs * 3));
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }

    std::map<QString, int> outcomes;
    for (const QDBusPendingCall& p : pending)
        ++outcomes[p.isError() ? p.error().name() : QStringLiteral("ok")];
    const auto lastMs = std::chrono::duration_cast<std::chrono::milliseconds>(device->last - burst).count();
    std::printf("%s: %d calls from %d clients, device %d ms per code%s\n",
                unbounded ? "unbounded" : "bounded", calls, clients, deviceMs,
                allDone ? "" : " (not every call finished)");
    std::printf("reached the device: %d, the last %.1f s after the burst\n", device->reached,
                double(lastMs) / 1000);
    for (const auto& [name, count] : outcomes)
        std::printf("  %-40s %d\n", name.toUtf8().constData(), count);
    return 0;
}
