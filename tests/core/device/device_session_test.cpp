/*
 * Tests DeviceSession's sending of IRCC codes through the X_SendIRCC action of the IRCC service it
 * holds, its idle guard, its X-CERS GET requests, and what choosing a device or releasing resets.
 * Fake services record each invocation's action, arguments and deadline, so the codes that reached
 * the service can be read back in order. An injected clock drives the idle guard, which sends an
 * empty code first when a device has been quiet for idleWake or has heard nothing yet. Device
 * errors arrive as UpnpError, a missing service as Error, and a fault of the program passes
 * through as itself.
 */
#include "core/device/device_session.h"

#include "support/fake_device_platform.h"

#include <gtest/gtest.h>

namespace zappit {
namespace {

using testing::FakeDevicePlatform;
using testing::FakeService;

// Without an IRCC service the send throws Error before any HTTP request or UPnP call is made.
TEST(DeviceSession, SendWithoutIrccServiceFailsWithoutTraffic) {
    FakeDevicePlatform platform;
    DeviceSession session(platform);
    EXPECT_THROW(session.sendIrccCode(QStringLiteral("AAAAAQAAAAEAAAAVAw==")), Error);
    EXPECT_TRUE(platform.requests.empty());
    EXPECT_TRUE(platform.upnpLog.isEmpty());
}

TEST(DeviceSession, SendHandsTheCodeUnchangedToXSendIrcc) {
    FakeDevicePlatform platform;
    DeviceSession session(platform);
    auto service = std::make_shared<FakeService>(DeviceSession::irccServiceId);
    session.irccService = service;
    // Without the empty code that a quiet spell puts first (DeviceSessionIdleGuard below).
    session.idleWake = std::chrono::seconds::zero();
    // Codes pass through as given, including a single dash and an empty string.
    for (const QString& code : {QStringLiteral("AAAAAQAAAAEAAAAVAw=="), QStringLiteral("-"), QString()})
        session.sendIrccCode(code);
    ASSERT_EQ(service->invocations.size(), 3u);
    for (const auto& invocation : service->invocations) {
        EXPECT_EQ(invocation.action, QStringLiteral("X_SendIRCC"));
        ASSERT_EQ(invocation.in.size(), 1u);
        EXPECT_EQ(invocation.in[0].first, QStringLiteral("IRCCCode"));
    }
    EXPECT_EQ(service->invocations[0].in[0].second, QStringLiteral("AAAAAQAAAAEAAAAVAw=="));
    EXPECT_EQ(service->invocations[1].in[0].second, QStringLiteral("-"));
    EXPECT_EQ(service->invocations[2].in[0].second, QString());
}

TEST(DeviceSession, RefusedSendCarriesTheDevicesCodeAndText) {
    FakeDevicePlatform platform;
    DeviceSession session(platform);
    auto service = std::make_shared<FakeService>(DeviceSession::irccServiceId);
    // The service fails every call with UPnP error 800 and the device's text.
    service->failure = UpnpError(800, QStringLiteral("Cannot accept the IRCC Code"));
    session.irccService = service;
    try {
        session.sendIrccCode(QStringLiteral("bogus"));
        FAIL() << "no error";
    } catch (const UpnpError& error) {
        EXPECT_EQ(error.code(), 800);
        EXPECT_TRUE(error.text().contains(QStringLiteral("Cannot accept the IRCC Code")));
    }
}

// A fault of the program under a send, as a bug in the UPnP layer would raise it.
class FaultyService : public FakeService {
public:
    FaultyService() : FakeService(DeviceSession::irccServiceId) {}
    // Every invocation throws a standard logic_error, as an out-of-range access in library code
    // would.
    void invokeAction(const QString&, const UpnpArguments&, const HttpHeaders& = {}) override {
        throw std::logic_error("vector::_M_range_check");
    }
};

// The logic_error must reach the caller as itself, not wrapped into Error. idleWake is zero, so
// only the command's own call is made.
TEST(DeviceSession, AFaultOfTheProgramIsNoDeviceError) {
    FakeDevicePlatform platform;
    DeviceSession session(platform);
    session.irccService = std::make_shared<FaultyService>();
    session.idleWake = std::chrono::seconds::zero();
    try {
        session.sendIrccCode(QStringLiteral("AAAAAQAAAAEAAAAVAw=="));
        FAIL() << "no error";
    } catch (const Error& error) {
        FAIL() << "told as a device error: " << error.text().toStdString();
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "vector::_M_range_check");
    }
}

// Records the deadline each call was given, and fails the empty code when told to.
class TimedService : public FakeService {
public:
    TimedService() : FakeService(DeviceSession::irccServiceId) {}
    // Records the deadline. It then either fails the empty code as an unanswered call, still
    // logging it, or hands the call to FakeService's invokeAction, which logs it and throws any
    // failure that is set.
    void invokeActionWithin(const QString& action, const UpnpArguments& in, const HttpHeaders& headers,
                            std::chrono::milliseconds deadline) override {
        deadlines.push_back(deadline);
        if (failEmptyCode && in.at(0).second.isEmpty()) {
            invocations.push_back({action, in, headers});
            throw UpnpError(0, QStringLiteral("The device did not answer X_SendIRCC within 1000 ms"));
        }
        invokeAction(action, in, headers);
    }
    std::vector<std::chrono::milliseconds> deadlines;
    bool failEmptyCode = false;
};

// The IRCCCode value of each recorded invocation, in order.
QStringList sentCodes(const FakeService& service) {
    QStringList codes;
    for (const auto& invocation : service.invocations)
        codes << invocation.in.at(0).second;
    return codes;
}

TEST(DeviceSessionIdleGuard, AnEmptyCodeGoesFirstAfterTheQuietSpellAndNeverBeforeARepeat) {
    FakeDevicePlatform platform;
    DeviceSession session(platform);
    auto service = std::make_shared<TimedService>();
    session.irccService = service;
    // The fake clock starts an hour past the clock's zero point and moves only when a step adds
    // its quiet time.
    auto now = std::chrono::steady_clock::time_point() + std::chrono::hours(1);
    session.setClock([&] { return now; });
    using std::chrono::seconds;

    // Each step waits its quiet time, sends A as a command or a repeat, and lists what reached the
    // service. Traced: the first send gets an empty code before it, 59 s later none, and a repeat
    // at 60 s none. A command 60 s later gets one, so exactly 60 s counts. One second after that,
    // none.
    const struct {
        seconds quiet;
        bool repeat;
        QStringList wire;
        const char* why;
    } steps[] = {
        {seconds(0), false, {"", "A"}, "nothing sent yet in this run"},
        {seconds(59), false, {"A"}, "within the quiet spell"},
        {seconds(60), true, {"A"}, "a held button's repeat"},
        {seconds(60), false, {"", "A"}, "a quiet spell of exactly IdleWakeSeconds"},
        {seconds(1), false, {"A"}, "right after"},
    };
    for (const auto& step : steps) {
        now += step.quiet;
        service->invocations.clear();
        step.repeat ? session.sendIrccRepeat("A") : session.sendIrccCode("A");
        EXPECT_EQ(sentCodes(*service), step.wire) << step.why;
    }
    // The first call of the run was the empty code, and it was given a deadline of 1000 ms.
    EXPECT_EQ(service->deadlines.front(), std::chrono::milliseconds(1000))
        << "the empty code waits 1 s at most";

    // With idleWake at zero, even five hours of quiet put no empty code before B.
    session.idleWake = seconds::zero();
    now += std::chrono::hours(5);
    service->invocations.clear();
    session.sendIrccCode("B");
    EXPECT_EQ(sentCodes(*service), QStringList{"B"}) << "0 switches the guard off";

    session.idleWake = seconds(60);
    // Choosing another device makes the guard fire on the next send, whatever the time.
    session.chooseDevice(QStringLiteral("uuid:another"));
    service->invocations.clear();
    session.sendIrccCode("C");
    EXPECT_EQ(sentCodes(*service), (QStringList{"", "C"})) << "another device has heard nothing yet";
}

// TimedService fails the empty code; that failure is swallowed and A is still sent. Then every
// other call fails with error 800. After choosing another device the empty code fails first and is
// ignored, while B's UpnpError reaches the caller.
TEST(DeviceSessionIdleGuard, TheEmptyCodesFailureIsIgnoredButTheCommandsIsNot) {
    FakeDevicePlatform platform;
    DeviceSession session(platform);
    auto service = std::make_shared<TimedService>();
    service->failEmptyCode = true;
    session.irccService = service;
    session.sendIrccCode("A");
    EXPECT_EQ(sentCodes(*service), (QStringList{"", "A"}));

    service->failure = UpnpError(800, QStringLiteral("Cannot accept the IRCC Code"));
    session.chooseDevice(QStringLiteral("uuid:another"));
    EXPECT_THROW(session.sendIrccCode("B"), UpnpError);
}

TEST(DeviceSession, XCersGetIdentifiesTheClient) {
    FakeDevicePlatform platform;
    // The fake platform answers this exact URL with the given body.
    platform.pages[QStringLiteral("http://127.0.0.1/b/getRemoteCommandList")] = "<remoteCommandList/>";
    DeviceSession session(platform);
    session.clientId = QStringLiteral("TVSideView:00-1a-2b-3c-4d-5e");
    session.clientName = QStringLiteral("Zappit_001a2b3c4d5e");
    EXPECT_EQ(session.xcersGet(QStringLiteral("http://127.0.0.1/b/getRemoteCommandList")).body,
              QByteArray("<remoteCommandList/>"));
    ASSERT_EQ(platform.requests.size(), 1u);
    // The two headers take their values from clientId and clientName, in this order.
    EXPECT_EQ(platform.requests[0].headers, (HttpHeaders{{"X-CERS-DEVICE-ID", "TVSideView:00-1a-2b-3c-4d-5e"},
                                                         {"X-CERS-DEVICE-INFO", "Zappit_001a2b3c4d5e"}}));
    // With no connection yet the headers go out empty, and a base-less URL fails as a request.
    DeviceSession fresh(platform);
    // A fresh session has no client id or name yet. The URL has no host, so the request is made
    // and fails with Error.
    EXPECT_THROW(fresh.xcersGet(QStringLiteral("/getRemoteCommandList")), Error);
    EXPECT_EQ(platform.requests.back().headers,
              (HttpHeaders{{"X-CERS-DEVICE-ID", ""}, {"X-CERS-DEVICE-INFO", ""}}));
}

// chooseDevice sets the new UDN and clears the base URL, document URL and MAC address derived from
// the old device, but keeps the client id.
TEST(DeviceSession, ChoosingADeviceForgetsWhatWasDerivedAndReleaseDropsTheObjects) {
    FakeDevicePlatform platform;
    DeviceSession session(platform);
    session.baseUrl = QStringLiteral("http://127.0.0.1/cers/api");
    session.documentUrl = QStringLiteral("http://127.0.0.1/dmr.xml");
    session.macAddress = QStringLiteral("00-1a-2b-3c-4d-5e");
    session.clientId = QStringLiteral("TVSideView:00-1a-2b-3c-4d-5e");
    session.chooseDevice(QStringLiteral("uuid:new"));
    EXPECT_EQ(session.deviceUdn, QStringLiteral("uuid:new"));
    EXPECT_TRUE(session.baseUrl.isEmpty());
    EXPECT_TRUE(session.documentUrl.isEmpty());
    EXPECT_TRUE(session.macAddress.isEmpty());
    EXPECT_FALSE(session.clientId.isEmpty());

    session.finder = platform.createFinder();
    session.irccService = std::make_shared<FakeService>(DeviceSession::irccServiceId);
    // release drops the finder and the IRCC service, after which sends throw Error just as with no
    // service.
    session.release();
    EXPECT_FALSE(session.finder);
    EXPECT_FALSE(session.hasIrccService());
    EXPECT_THROW(session.sendIrccCode(QStringLiteral("x")), Error);
}

} // namespace
} // namespace zappit
