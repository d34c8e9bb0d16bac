/*
 * Runs the automation server against a private D-Bus in this process. The fixture starts a bus,
 * opens the server's connection and builds an AutomationServer over a context holding the device
 * session, the command slots and a hide callback. Clients connect under names and call
 * CreateInstance on the factory object, which returns an object path such as objectPath + "/1".
 * They then call SendIRCC, GetIRCC, HideForm, WakeDevice or Release on that path. Fake services
 * stand in for the device: they record each invocation, fail on request, or block the thread to
 * build up queues. The tests cover error names, size and queue limits, which caller may use which
 * object, object lifetimes, and the introspected interfaces against their XML files.
 */
#include "core/automation/automation_errors.h"
#include "core/automation/automation_server.h"
#include "core/automation/private_bus.h"
#include "support/fake_device_platform.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <thread>

namespace zappit {
namespace {

using testing::FakeDevicePlatform;
using testing::FakeService;

// The factory object answers on the first interface, each created object on the second.
const QString factoryInterface = QStringLiteral("Zappit.SonyZappit");
const QString objectInterface = QStringLiteral("Zappit.ISonyZappit");

// The server and its clients share this process and its thread, so every call is made
// asynchronously and waited for while the event loop serves it.
QDBusMessage callOn(const QDBusConnection& client, const QString& path, const QString& interface,
                    const QString& method, const QVariantList& arguments = {}) {
    QDBusMessage message =
        QDBusMessage::createMethodCall(AutomationServer::serviceName, path, interface, method);
    message.setArguments(arguments);
    // The bus timeout of 5000 ms runs out before the 6000 ms wait does. A call that hangs
    // therefore comes back as an error reply, not as a failed wait.
    const QDBusPendingCall pending = client.asyncCall(message, 5000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return pending.isFinished(); }, 6000)) << method.toStdString();
    return pending.reply();
}

// A device that takes its time over every code, holding the thread as the real one does.
class SlowService : public FakeService {
public:
    // Its sleep blocks the only thread, so the server cannot read or answer anything else while a
    // code is being "sent".
    explicit SlowService(std::chrono::milliseconds each)
        : FakeService(DeviceSession::irccServiceId), each_(each) {}
    void invokeAction(const QString& action, const UpnpArguments& in,
                      const HttpHeaders& headers = {}) override {
        std::this_thread::sleep_for(each_);
        // The time is taken after the sleep, so it marks when the device finished taking the code.
        reached.push_back(std::chrono::steady_clock::now());
        // Passing on to FakeService keeps its record of invocations and any failure it is set to
        // report.
        FakeService::invokeAction(action, in, headers);
    }
    std::vector<std::chrono::steady_clock::time_point> reached;

private:
    std::chrono::milliseconds each_;
};

// Sends the calls all at once and waits for every answer.
std::vector<QDBusMessage> burst(const std::vector<std::pair<QDBusConnection, QDBusMessage>>& calls) {
    // All calls go out before any waiting begins, so they reach the server together and queue
    // there as a real burst would.
    std::vector<QDBusPendingCall> pending;
    for (const auto& [client, message] : calls)
        pending.push_back(client.asyncCall(message, 60000));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return std::all_of(pending.cbegin(), pending.cend(),
                               [](const auto& p) { return p.isFinished(); });
        },
        60000));
    std::vector<QDBusMessage> replies;
    for (const QDBusPendingCall& call : pending)
        replies.push_back(call.reply());
    return replies;
}

// Builds a call without sending it, so that burst or a hook can send many at once. The interface
// is the same as objectInterface.
QDBusMessage methodCall(const QString& path, const QString& method, const QVariantList& arguments) {
    QDBusMessage message =
        QDBusMessage::createMethodCall(AutomationServer::serviceName, path, "Zappit.ISonyZappit", method);
    message.setArguments(arguments);
    return message;
}

// A private bus, the main window's state as automation sees it, and a server over both.
class AutomationServerTest : public ::testing::Test {
protected:
    // The bus lives in the temporary directory. The server's connection gets its own name,
    // "server", so that TearDown can close it.
    void SetUp() override {
        bus = std::make_unique<test::PrivateBus>(dir.path(), QProcessEnvironment::systemEnvironment());
        serverBus =
            std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(bus->address(), "server"));
        ASSERT_TRUE(serverBus->isConnected());
    }
    // The server is destroyed while its connection is still open. Only then are the client
    // connections and the server's connection closed.
    void TearDown() override {
        server.reset();
        for (const QString& name : connections)
            QDBusConnection::disconnectFromBus(name);
        QDBusConnection::disconnectFromBus("server");
    }

    // Any server left from an earlier call is replaced. The test fails here unless the new one
    // gets the service name.
    AutomationServer& startServer(bool automationStart) {
        server = std::make_unique<AutomationServer>(context, automationStart, *serverBus);
        EXPECT_EQ(server->start(), AutomationServer::Outcome::Serving);
        return *server;
    }
    // The name is kept so that TearDown closes the connection.
    QDBusConnection connectClient(const QString& name) {
        connections.append(name);
        return QDBusConnection::connectToBus(bus->address(), name);
    }
    // Returns the path carried as the reply's first argument. An error reply is flagged and gives
    // an empty path.
    QString createInstance(const QDBusConnection& client) {
        const QDBusMessage reply =
            callOn(client, AutomationServer::objectPath, factoryInterface, "CreateInstance");
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        return reply.arguments().value(0).value<QDBusObjectPath>().path();
    }
    // A plain fake that accepts every code and records it, set as the session's IRCC service.
    std::shared_ptr<FakeService> connectIrcc() {
        auto service = std::make_shared<FakeService>(DeviceSession::irccServiceId);
        session.irccService = service;
        return service;
    }

    // Declared first: bus depends on its path, and members are built in declaration order.
    QTemporaryDir dir;
    std::unique_ptr<test::PrivateBus> bus;
    std::unique_ptr<QDBusConnection> serverBus;
    QStringList connections;
    FakeDevicePlatform platform;
    // The session, slots and context are built in this order because each later one refers to
    // earlier ones.
    DeviceSession session{platform};
    CommandSlots commandSlots;
    std::optional<bool> hidden;
    // The hide callback only records the last value asked for. It stays empty until a HideForm
    // call gets through.
    AutomationContext context{session, commandSlots, [this](bool h) { hidden = h; }};
    std::unique_ptr<AutomationServer> server;
};

// The first object on a fresh server ends in "/1".
TEST_F(AutomationServerTest, SendIrccAnswersAfterTheDevice) {
    startServer(false);
    const QDBusConnection client = connectClient("client");
    const QString path = createInstance(client);
    ASSERT_EQ(path, AutomationServer::objectPath + "/1");

    // No device: 0, and no error.
    QDBusMessage reply = callOn(client, path, objectInterface, "SendIRCC", {"AAAAAQAAAAEAAAASAw=="});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    EXPECT_EQ(reply.arguments().value(0), QVariant(0));

    // Accepted: 1, and the code went out unchanged, however odd it looks.
    auto ircc = connectIrcc();
    // The codes include markup characters and an empty string, to show they reach the device
    // unchanged as the IRCCCode argument of X_SendIRCC.
    for (const QString code : {"AAAAAQAAAAEAAAASAw==", " <&>\"' ", ""}) {
        reply = callOn(client, path, objectInterface, "SendIRCC", {code});
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        EXPECT_EQ(reply.arguments().value(0), QVariant(1));
        ASSERT_FALSE(ircc->invocations.empty());
        EXPECT_EQ(ircc->invocations.back().action, "X_SendIRCC");
        EXPECT_EQ(ircc->invocations.back().in, (UpnpArguments{{"IRCCCode", code}}));
    }

    // Refused: an error reply whose name a client can match, by the class of the device's UPnP code,
    // carrying the code and the device's own text.
    const struct {
        int code;
        const char* text;
        const char* errorName;
        const char* message;
    } refusals[] = {
        {800, "Cannot accept the IRCC Code", "Zappit.SonyZappit.Error.DeviceRefused",
         "UPnP error 800: Cannot accept the IRCC Code"},
        {899, "Busy", "Zappit.SonyZappit.Error.DeviceRefused", "UPnP error 899: Busy"},
        {401, "Invalid Action", "Zappit.SonyZappit.Error.InvalidAction", "UPnP error 401: Invalid Action"},
        {402, "Invalid Args", "Zappit.SonyZappit.Error.InvalidAction", "UPnP error 402: Invalid Args"},
        {501, "Action Failed", "Zappit.SonyZappit.Error.ActionFailed", "UPnP error 501: Action Failed"},
        {606, "Action not authorized", "Zappit.SonyZappit.Error.CommonActionError",
         "UPnP error 606: Action not authorized"},
        {701, "No such code", "Zappit.SonyZappit.Error.ActionError", "UPnP error 701: No such code"},
        {900, "Odd", "Zappit.SonyZappit.Error.DeviceError", "UPnP error 900: Odd"},
        {0, "The device did not answer X_SendIRCC within 5000 ms",
         "Zappit.SonyZappit.Error.DeviceUnreachable", "The device did not answer X_SendIRCC within 5000 ms"},
    };
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.code);
        // Each round replaces the failure the fake reports for the next send.
        ircc->failure = UpnpError(refusal.code, refusal.text);
        reply = callOn(client, path, objectInterface, "SendIRCC", {"AAAAbogus=="});
        ASSERT_EQ(reply.type(), QDBusMessage::ErrorMessage);
        EXPECT_EQ(reply.errorName(), refusal.errorName);
        EXPECT_EQ(reply.errorMessage(), refusal.message);
    }
}

// A fault of the program under a send, as a bug in the UPnP layer would raise it.
class FaultyService : public FakeService {
public:
    // Throws a std::logic_error from every send, never a UPnP error.
    FaultyService() : FakeService(DeviceSession::irccServiceId) {}
    void invokeAction(const QString&, const UpnpArguments&, const HttpHeaders& = {}) override {
        throw std::logic_error("vector::_M_range_check");
    }
};

// The exception's what() text becomes the message of an Unexpected error, not of
// DeviceUnreachable.
TEST_F(AutomationServerTest, AFaultOfTheProgramReachesTheClientAsUnexpectedNotAsAnUnreachableDevice) {
    session.irccService = std::make_shared<FaultyService>();
    startServer(false);
    const QDBusConnection client = connectClient("client");
    const QString path = createInstance(client);
    const QDBusMessage reply = callOn(client, path, objectInterface, "SendIRCC", {"AAAAAQAAAAEAAAASAw=="});
    ASSERT_EQ(reply.type(), QDBusMessage::ErrorMessage);
    EXPECT_EQ(reply.errorName(), "Zappit.SonyZappit.Error.Unexpected");
    EXPECT_EQ(reply.errorMessage(), "vector::_M_range_check");
}

// Only Registered with an empty text gives 1. Registered with a text still fails as WakeFailed.
// NotPaired gets the fixed notPairedText, not the text it came with.
TEST_F(AutomationServerTest, WakeDeviceAnswersOneOnlyForAConnectedDeviceAndNamesEveryOtherEnd) {
    using O = DeviceConnector::Outcome;
    const struct {
        WakeResult woken;
        const char* errorName; // empty: the answer is 1
        const char* message;
    } cases[] = {
        {{O::Registered, {}}, "", ""},
        {{O::NotPaired, QStringLiteral("not paired")},
         "Zappit.SonyZappit.Error.NotPaired",
         automation_errors::notPairedText},
        {{O::NotRegistered, QStringLiteral("Cannot Register Device !")},
         "Zappit.SonyZappit.Error.WakeFailed",
         "Cannot Register Device !"},
        {{O::Registered, QStringLiteral("Cannot Initialize IRCC service !")},
         "Zappit.SonyZappit.Error.WakeFailed",
         "Cannot Initialize IRCC service !"},
        {{O::NoDevice, QStringLiteral("The device did not wake up.")},
         "Zappit.SonyZappit.Error.WakeFailed",
         "The device did not wake up."},
    };
    WakeResult next;
    // Set before the server is built from the context. Each call answers at once with whatever
    // next holds at that moment.
    context.wakeDevice = [&next](std::function<void(const WakeResult&)> done) { done(next); };
    startServer(false);
    const QDBusConnection client = connectClient("client");
    const QString path = createInstance(client);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        next = c.woken;
        const QDBusMessage reply = callOn(client, path, objectInterface, "WakeDevice");
        // An empty error name marks the cases that must succeed.
        if (*c.errorName == 0) {
            ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
            EXPECT_EQ(reply.arguments().value(0), QVariant(1));
        } else {
            ASSERT_EQ(reply.type(), QDBusMessage::ErrorMessage);
            EXPECT_EQ(reply.errorName(), c.errorName);
            EXPECT_EQ(reply.errorMessage(), c.message);
        }
    }
}

TEST_F(AutomationServerTest, CallsToASlowDeviceThatOutwaitTheirCallerAreNotCarriedOut) {
    startServer(false);
    // At 100 ms a send, 64 sends take 6.4 s. Within the 1000 ms expiry about 10 can finish, plus
    // the one under way, which gives the upper bound of 11.
    server->sends().setExpiry(std::chrono::milliseconds(1000));
    auto slow = std::make_shared<SlowService>(std::chrono::milliseconds(100));
    session.irccService = slow;
    // The calls' own sends are counted: without the empty code a quiet spell puts first.
    session.idleWake = std::chrono::seconds::zero();
    // 8 clients with 8 sends each: 6.4 s of device time, of which only the first second is wanted.
    std::vector<std::pair<QDBusConnection, QDBusMessage>> calls;
    for (int c = 0; c < 8; ++c) {
        const QDBusConnection client = connectClient(QStringLiteral("client%1").arg(c));
        const QString path = createInstance(client);
        for (int i = 0; i < 8; ++i)
            calls.emplace_back(client, methodCall(path, "SendIRCC", {QStringLiteral("code%1").arg(i)}));
    }
    const auto start = std::chrono::steady_clock::now();
    const std::vector<QDBusMessage> replies = burst(calls);

    size_t sent = 0;
    for (const QDBusMessage& reply : replies) {
        if (reply.type() == QDBusMessage::ReplyMessage) {
            EXPECT_EQ(reply.arguments().value(0), QVariant(1));
            ++sent;
        } else {
            EXPECT_EQ(reply.errorName(), "Zappit.SonyZappit.Error.Expired");
        }
    }
    // Every reply of 1 matches one code that reached the device, so an expired call is never sent
    // late.
    EXPECT_EQ(sent, slow->reached.size());
    EXPECT_GE(sent, 3u);
    EXPECT_LE(sent, 11u);
    ASSERT_FALSE(slow->reached.empty());
    // The last code reached the device no later than the expiry plus the one send under way.
    EXPECT_LT(slow->reached.back() - start, std::chrono::milliseconds(1000 + 100 + 400));
}

// One client's 20 calls arrive together. 16 may wait, and the rest are refused as Busy without
// reaching the device.
TEST_F(AutomationServerTest, CallsOverTheLimitsAreRefusedWithTheirOwnErrors) {
    startServer(false);
    auto slow = std::make_shared<SlowService>(std::chrono::milliseconds(20));
    session.irccService = slow;
    // The calls' own sends are counted: without the empty code a quiet spell puts first.
    session.idleWake = std::chrono::seconds::zero();
    const QDBusConnection client = connectClient("client");
    const QString path = createInstance(client);

    // One client's sends beyond its queue are refused at once; the others are carried out.
    std::vector<std::pair<QDBusConnection, QDBusMessage>> calls;
    for (int i = 0; i < 20; ++i)
        calls.emplace_back(client, methodCall(path, "SendIRCC", {QStringLiteral("code%1").arg(i)}));
    int done = 0;
    int busy = 0;
    for (const QDBusMessage& reply : burst(calls)) {
        if (reply.type() == QDBusMessage::ReplyMessage)
            ++done;
        else if (reply.errorName() == "Zappit.SonyZappit.Error.Busy")
            ++busy;
    }
    // Sixteen wait; on a loaded machine the first may already be on its way to the device before the
    // rest arrive, and then sixteen more may wait behind it.
    EXPECT_GE(done, 16);
    EXPECT_LE(done, 17);
    // Every call is either carried out or Busy. No other error is expected.
    EXPECT_EQ(done + busy, 20);
    EXPECT_EQ(slow->reached.size(), size_t(done));

    // Arguments up to 4096 bytes pass; longer ones never reach the device or the slots.
    const struct {
        const char* method;
        QString argument;
        bool refused;
    } cases[] = {
        {"SendIRCC", QString(4096, 'A'), false},
        {"SendIRCC", QString(4097, 'A'), true},
        {"SendIRCC", QString(10 * 1024 * 1024, 'A'), true},
        // 1366 three-byte characters: few characters, 4098 bytes.
        {"SendIRCC", QString(1366, QChar(0x20AC)), true},
        {"GetIRCC", QString(4096, 'V'), false},
        {"GetIRCC", QString(4097, 'V'), true},
    };
    for (const auto& c : cases) {
        const size_t before = slow->reached.size();
        const QDBusMessage reply = callOn(client, path, objectInterface, c.method, {c.argument});
        EXPECT_EQ(reply.type() == QDBusMessage::ErrorMessage, c.refused) << c.method << c.argument.size();
        if (c.refused) {
            EXPECT_EQ(reply.errorName(), "Zappit.SonyZappit.Error.ArgumentTooLong");
            // A refused argument leaves the device's count unchanged.
            EXPECT_EQ(slow->reached.size(), before);
        }
    }
}

// 64 clients each fill their full share of objects in one burst. Closing every connection must
// then remove all of them.
TEST_F(AutomationServerTest, AThousandObjectsGoWithTheirCreators) {
    AutomationServer& copy = startServer(false);
    constexpr int kClients = 64;
    {
        std::vector<std::pair<QDBusConnection, QDBusMessage>> calls;
        for (int i = 0; i < kClients; ++i) {
            const QDBusConnection leaves = connectClient(QStringLiteral("leaves%1").arg(i));
            for (int n = 0; n < AutomationServer::kMaxObjectsPerClient; ++n)
                calls.emplace_back(leaves, QDBusMessage::createMethodCall(
                                               AutomationServer::serviceName, AutomationServer::objectPath,
                                               factoryInterface, "CreateInstance"));
        }
        for (const QDBusMessage& reply : burst(calls))
            ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    }
    // Every CreateInstance succeeded, so the count is the product of both limits.
    ASSERT_EQ(copy.liveObjects(), kClients * AutomationServer::kMaxObjectsPerClient);
    for (int i = 0; i < kClients; ++i)
        QDBusConnection::disconnectFromBus(QStringLiteral("leaves%1").arg(i));
    EXPECT_TRUE(QTest::qWaitFor([&] { return copy.liveObjects() == 0; }, 20000));
    // Released objects are deleted on the next turn of the loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return copy.findChildren<QObject*>().size() <= 3; }, 5000))
        << copy.findChildren<QObject*>().size();
}

// A device that holds the thread over the code "HOLD", as a slow one does, and takes the rest at once.
class HoldingService : public FakeService {
public:
    // Only a first argument equal to "HOLD" blocks, for one second. Calls sent meanwhile pile up
    // unread on the bus.
    HoldingService() : FakeService(DeviceSession::irccServiceId) {}
    void invokeAction(const QString& action, const UpnpArguments& in,
                      const HttpHeaders& headers = {}) override {
        if (!in.empty() && in.front().second == QLatin1String("HOLD")) {
            // The hook runs before the sleep, so whatever it sends arrives while the thread is
            // held.
            if (whileHolding)
                whileHolding();
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
        FakeService::invokeAction(action, in, headers);
    }
    // Runs as the device starts to hold.
    std::function<void()> whileHolding;
};

// What one client may hold and do is bounded, and nothing is taken from a caller of another user or
// from a client that did not create the object.
TEST_F(AutomationServerTest, CallsBeyondAClientsShareOrNotItsOwnAreRefused) {
    // The caller check treats user 1000 as the server's own. The stranger maps to 4242 and the
    // unknown one to no user, and both are refused.
    AutomationServer& copy = startServer(false);
    auto device = std::make_shared<HoldingService>();
    session.irccService = device;
    // Only the calls' own codes are counted here, not the empty one a quiet device is sent first.
    session.idleWake = std::chrono::seconds::zero();
    const QDBusConnection owner = connectClient("owner");
    const QDBusConnection other = connectClient("other");
    const QDBusConnection stranger = connectClient("stranger");
    const QDBusConnection unknown = connectClient("unknown");
    // The bus says the stranger runs as user 4242, and cannot tell whom the unknown one runs as.
    copy.setCallerCheck(CallerCheck(
        [strangerName = stranger.baseService(),
         unknownName = unknown.baseService()](const QString& service) -> std::optional<uint> {
            if (service == strangerName)
                return 4242;
            if (service == unknownName)
                return std::nullopt;
            return 1000;
        },
        1000));

    // The owner fills its whole share of objects, and the first of them becomes the target of the
    // cases.
    QStringList paths;
    for (int i = 0; i < AutomationServer::kMaxObjectsPerClient; ++i)
        paths.append(createInstance(owner));
    const QString path = paths.first();
    const auto factoryCall = [](const QDBusConnection& client) {
        return callOn(client, AutomationServer::objectPath, factoryInterface, "CreateInstance");
    };
    const struct {
        const char* what;
        std::function<QDBusMessage()> call;
        const char* error;
    } cases[] = {
        {"a 17th object", [&] { return factoryCall(owner); }, "Zappit.SonyZappit.Error.Busy"},
        {"another client's first object", [&] { return factoryCall(other); }, nullptr},
        {"Release of another client's object",
         [&] { return callOn(other, path, objectInterface, "Release"); },
         "Zappit.SonyZappit.Error.AccessDenied"},
        {"another client of the same user sends",
         [&] { return callOn(other, path, objectInterface, "GetIRCC", {"Mute"}); }, nullptr},
        {"an object for another user", [&] { return factoryCall(stranger); },
         "Zappit.SonyZappit.Error.AccessDenied"},
        {"an object for a user the bus cannot tell", [&] { return factoryCall(unknown); },
         "Zappit.SonyZappit.Error.AccessDenied"},
        {"another user sends",
         [&] { return callOn(stranger, path, objectInterface, "SendIRCC", {"AAAAAQAAAAEAAAAUAw=="}); },
         "Zappit.SonyZappit.Error.AccessDenied"},
        {"another user reads", [&] { return callOn(stranger, path, objectInterface, "GetIRCC", {"Mute"}); },
         "Zappit.SonyZappit.Error.AccessDenied"},
        {"another user hides the window",
         [&] { return callOn(stranger, path, objectInterface, "HideForm", {1}); },
         "Zappit.SonyZappit.Error.AccessDenied"},
        {"another user wakes the device",
         [&] { return callOn(stranger, path, objectInterface, "WakeDevice"); },
         "Zappit.SonyZappit.Error.AccessDenied"},
        {"another user releases", [&] { return callOn(stranger, path, objectInterface, "Release"); },
         "Zappit.SonyZappit.Error.AccessDenied"},
        {"the owner sends",
         [&] { return callOn(owner, path, objectInterface, "SendIRCC", {"AAAAAQAAAAEAAAAUAw=="}); }, nullptr},
    };
    for (const auto& c : cases) {
        const QDBusMessage reply = c.call();
        if (c.error)
            EXPECT_EQ(reply.errorName(), c.error) << c.what << ": " << reply.errorMessage().toStdString();
        else
            EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage)
                << c.what << ": " << reply.errorMessage().toStdString();
    }
    // The owner's full share plus the single object of the other client.
    EXPECT_EQ(copy.liveObjects(), AutomationServer::kMaxObjectsPerClient + 1);
    // No HideForm got through, since the only one came from another user.
    EXPECT_FALSE(hidden.has_value());
    // Only the owner's own SendIRCC reached the device. GetIRCC never calls it.
    EXPECT_EQ(device->invocations.size(), 1u);
    // Its own Release frees a place for one more.
    EXPECT_EQ(callOn(owner, path, objectInterface, "Release").type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(factoryCall(owner).type(), QDBusMessage::ReplyMessage);

    // 256 sends wait at most over all clients: while the device holds the owner's, 17 clients send
    // 16 each, so that all of them are waiting at once.
    std::vector<std::pair<QDBusConnection, QDBusMessage>> calls;
    // 17 clients with 16 calls each make 272. With at most 256 waiting in all, exactly 16 must be
    // refused.
    for (int i = 0; i < 17; ++i) {
        const QDBusConnection client = connectClient(QStringLiteral("sender%1").arg(i));
        const QString own = createInstance(client);
        for (int n = 0; n < 16; ++n)
            calls.emplace_back(client,
                               methodCall(own, "SendIRCC", {QStringLiteral("code%1.%2").arg(i).arg(n)}));
    }
    std::vector<QDBusPendingCall> pending;
    // The calls are sent from inside the held send, so all 272 are queued before the server reads
    // any of them.
    device->whileHolding = [&] {
        for (const auto& [client, message] : calls)
            pending.push_back(client.asyncCall(message, 60000));
    };
    // The hold is sent on the owner's last object, the one still alive after the Release of the
    // first.
    EXPECT_EQ(callOn(owner, paths.last(), objectInterface, "SendIRCC", {"HOLD"}).type(),
              QDBusMessage::ReplyMessage);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Comparing the sizes also catches a hook that never ran and left pending empty.
            return pending.size() == calls.size() &&
                   std::all_of(pending.cbegin(), pending.cend(),
                               [](const auto& p) { return p.isFinished(); });
        },
        30000));
    int done = 0;
    QStringList refused;
    for (const QDBusPendingCall& call : pending) {
        const QDBusMessage reply = call.reply();
        if (reply.type() == QDBusMessage::ReplyMessage)
            ++done;
        else
            refused.append(reply.errorName() + ": " + reply.errorMessage());
    }
    EXPECT_EQ(done, 256);
    EXPECT_EQ(refused,
              QStringList(16, "Zappit.SonyZappit.Error.Busy: Too many calls are waiting; this one was not "
                              "carried out."));
}

// GetIRCC matches slot names in any case but does not trim them. An unknown or empty name gives
// "-".
TEST_F(AutomationServerTest, GetIrccAndHideFormWorkOnTheWindowsState) {
    startServer(false);
    const QDBusConnection client = connectClient("client");
    const QString path = createInstance(client);
    // An edit in the command editor that was not confirmed yet is what clients get.
    commandSlots.setWorkingCode(CommandSlot::VolumeUp, "edited");
    const std::map<QString, QString> cases{
        {"VolumeUp", "edited"},
        {"vOlUmEuP", "edited"},
        {"VOLUMEUP", "edited"},
        {"NoSuchSlot", "-"},
        {"", "-"},
        {"VolumeUp ", "-"},
    };
    for (const auto& [name, code] : cases) {
        const QDBusMessage reply = callOn(client, path, objectInterface, "GetIRCC", {name});
        EXPECT_EQ(reply.arguments().value(0).toString(), code) << name.toStdString();
    }

    // Any nonzero HideForm argument hides the window, even a negative one; only 0 shows it.
    for (const auto& [hide, expected] : std::map<int, bool>{{1, true}, {0, false}, {-7, true}}) {
        const QDBusMessage reply = callOn(client, path, objectInterface, "HideForm", {hide});
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage);
        EXPECT_EQ(hidden, expected) << hide;
    }
}

// An automation start's server finishes once its last object is released.
TEST_F(AutomationServerTest, ObjectsLiveUntilReleasedAndAnAutomationCopyFinishesWithTheLast) {
    AutomationServer& started = startServer(true);
    QSignalSpy finished(&started, &AutomationServer::finished);
    const QDBusConnection client = connectClient("client");
    const QString first = createInstance(client);
    const QString second = createInstance(client);
    EXPECT_NE(first, second);
    EXPECT_EQ(started.liveObjects(), 2);

    EXPECT_EQ(callOn(client, first, objectInterface, "Release").type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(started.liveObjects(), 1);
    const QDBusMessage gone = callOn(client, first, objectInterface, "GetIRCC", {"VolumeUp"});
    EXPECT_EQ(gone.type(), QDBusMessage::ErrorMessage);
    // A released path no longer exists on the bus, so the bus itself answers with UnknownObject.
    EXPECT_EQ(gone.errorName(), "org.freedesktop.DBus.Error.UnknownObject");
    // A call answered after the release shows the server has handled it, and delivering what it
    // queued meanwhile shows what it made of it, without guessing a delay.
    EXPECT_EQ(callOn(client, second, objectInterface, "GetIRCC", {"Mute"}).type(),
              QDBusMessage::ReplyMessage);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(finished.count(), 0);

    EXPECT_EQ(callOn(client, second, objectInterface, "Release").type(), QDBusMessage::ReplyMessage);
    // The end is signalled after the event loop turns, so the test waits for it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return finished.count() == 1; }, 2000));
    // A path once used never names a later object.
    EXPECT_EQ(createInstance(client), AutomationServer::objectPath + "/3");
}

TEST_F(AutomationServerTest, ObjectsGoWithTheirCreatorsConnection) {
    // In both modes, objects go when their creator's connection closes. Only an automation start
    // finishes after the last one goes.
    for (const bool automationStart : {false, true}) {
        AutomationServer& copy = startServer(automationStart);
        QSignalSpy finished(&copy, &AutomationServer::finished);
        QString kept;
        {
            // A connection closes only once no QDBusConnection refers to it any more.
            const QDBusConnection stays = connectClient("stays");
            const QDBusConnection leaves = connectClient("leaves");
            kept = createInstance(stays);
            createInstance(leaves);
            createInstance(leaves);
        }
        ASSERT_EQ(copy.liveObjects(), 3);

        QDBusConnection::disconnectFromBus("leaves");
        EXPECT_TRUE(QTest::qWaitFor([&] { return copy.liveObjects() == 1; }, 5000));
        // Naming the connection reaches the one still open under "stays".
        EXPECT_EQ(callOn(QDBusConnection("stays"), kept, objectInterface, "GetIRCC", {"Mute"}).type(),
                  QDBusMessage::ReplyMessage);

        QDBusConnection::disconnectFromBus("stays");
        EXPECT_TRUE(QTest::qWaitFor([&] { return copy.liveObjects() == 0; }, 5000));
        // The copy's end is queued when its last object goes: delivered now, or never.
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(finished.count(), automationStart ? 1 : 0);
        // Both connections are already closed, so TearDown must not close them again.
        connections.clear();
        // The first round's server goes before the second round builds a new one over the same
        // connection.
        server.reset();
    }
}

// The idle limit must be set before start.
TEST_F(AutomationServerTest, AnAutomationCopyThatNobodyUsesEnds) {
    // Built by hand, not with startServer, so the limit and the spy are in place before it starts
    // serving.
    server = std::make_unique<AutomationServer>(context, true, *serverBus);
    server->setIdleLimit(std::chrono::milliseconds(100));
    QSignalSpy finished(server.get(), &AutomationServer::finished);
    ASSERT_EQ(server->start(), AutomationServer::Outcome::Serving);
    // No object is ever created, so the limit alone must end it.
    EXPECT_TRUE(finished.wait(2000));
}

TEST_F(AutomationServerTest, OnlyOneCopyServes) {
    startServer(false);
    QDBusConnection other = connectClient("other copy");
    // A second server on its own connection cannot take the service name the first one holds.
    AutomationServer second(context, false, other);
    EXPECT_EQ(second.start(), AutomationServer::Outcome::NameTaken);
    // The first copy still serves.
    EXPECT_FALSE(createInstance(connectClient("client")).isEmpty());

    // The address points at no bus, so connecting fails and start reports NoBus.
    AutomationServer noBus(context, false, QDBusConnection::connectToBus("unix:path=/nonexistent", "nobus"));
    EXPECT_EQ(noBus.start(), AutomationServer::Outcome::NoBus);
    QDBusConnection::disconnectFromBus("nobus");
}

// Each method with its arguments, in order: name, type, direction.
std::map<std::string, std::string> methodsOf(const pugi::xml_node& node, const std::string& interface) {
    std::map<std::string, std::string> methods;
    const auto element = node.find_child_by_attribute("interface", "name", interface.c_str());
    for (const auto& method : element.children("method")) {
        std::string signature;
        for (const auto& arg : method.children("arg"))
            signature += std::string(arg.attribute("name").value()) + ":" + arg.attribute("type").value() +
                         ":" + (arg.attribute("direction") ? arg.attribute("direction").value() : "in") + " ";
        methods[method.attribute("name").value()] = signature;
    }
    return methods;
}

// Each object's live introspection must list the same methods and arguments as the XML file kept
// in the source tree.
TEST_F(AutomationServerTest, TheBusServesTheInterfacesAsTheFilesDescribeThem) {
    startServer(false);
    const QDBusConnection client = connectClient("client");
    const QString objectPath = createInstance(client);
    const struct {
        QString path;
        std::string interface;
        const char* file;
    } cases[] = {
        {AutomationServer::objectPath, "Zappit.SonyZappit", "Zappit.SonyZappit.xml"},
        {objectPath, "Zappit.ISonyZappit", "Zappit.ISonyZappit.xml"},
    };
    for (const auto& c : cases) {
        const QDBusMessage reply =
            callOn(client, c.path, "org.freedesktop.DBus.Introspectable", "Introspect");
        pugi::xml_document live;
        ASSERT_TRUE(live.load_string(reply.arguments().value(0).toString().toUtf8().constData()));
        pugi::xml_document contract;
        ASSERT_TRUE(contract.load_file(
            (QStringLiteral(ZAPPIT_SOURCE_DIR "/src/core/automation/") + c.file).toLocal8Bit().constData()));
        const auto expected = methodsOf(contract.child("node"), c.interface);
        // Guards against both sides being empty, which would also compare equal.
        EXPECT_FALSE(expected.empty()) << c.file;
        EXPECT_EQ(methodsOf(live.child("node"), c.interface), expected) << c.file;
    }
}

} // namespace
} // namespace zappit
