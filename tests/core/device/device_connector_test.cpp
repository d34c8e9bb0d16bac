/*
 * Tests the device connector stage by stage against a FakeDevicePlatform, which serves captured
 * documents from a page map and records each request. The stages are: finding the device by UDN or
 * by remembered location, reading the description and action list to derive the X-CERS base URL,
 * checking the saved MAC, and sending the two registration requests. Rig builds one TV with an
 * IRCC service and loopback copies of its documents, and each connect() runs a new DeviceConnector
 * whose callbacks fill messages and friendlyName. Later tests cover learning the device's own MAC,
 * which hosts receive a PIN or stored credentials, wake packet destinations, and a Deadline that
 * bounds the connection to ten seconds of device time.
 */
#include "core/device/device_connector.h"
#include "core/device/device_mac.h"
#include "core/device/device_waker.h"

#include "support/fake_device_platform.h"
#include "support/fixtures.h"

#include <QFile>

#include <gtest/gtest.h>

namespace zappit {
namespace {

using testing::FakeDevice;
using testing::FakeDevicePlatform;

// The UDN the Rig's TV announces and its session looks for; tests that break the search change the
// device list or deviceUdn instead of this value.
const QString udn = QStringLiteral("uuid:00000000-0000-1010-8000-0123456789ab");

// Captured device documents, their LAN addresses moved to loopback.
QByteArray fixture(const char* path) {
    return zappit::test::fixtureContents(QLatin1String(path))
        .replace("192.168.1.100", "127.0.0.1")
        .replace("192.168.240.4", "127.0.0.1");
}

struct Tv {
    static inline const QString documentUrl = QStringLiteral("http://127.0.0.1:80/dmr.xml");
    static inline const QString actionListUrl = QStringLiteral("http://127.0.0.1:80/cers/ActionList.xml");
    // The X-CERS base the connector is expected to derive from the TV's action list; both
    // registrations are sent under it.
    static inline const QString base = QStringLiteral("http://127.0.0.1:80/cers/api");
};

// One TV on a pretend network, with its captured documents.
struct Rig {
    // Registration pages are not served here, so a Rig that never calls answerRegistrationUnder
    // gets no answer to its registrations, as the "registration refused" case shows.
    Rig() {
        device = std::make_shared<FakeDevice>(QStringLiteral("BRAVIA KDL-40CX520"), udn, Tv::documentUrl);
        ircc = device->addIrccService();
        platform.devices.push_back(device);
        platform.pages[Tv::documentUrl] = fixture("tv-kdl40cx520/dmr.xml");
        platform.pages[Tv::actionListUrl] = fixture("tv-kdl40cx520/ActionList.xml");
        session.deviceUdn = udn;
    }

    // Registration answers whatever the device says; every other URL under the base answers too.
    void answerRegistrationUnder(const QString& base) {
        // Both registration forms answer, in the order the connector sends them: /register? first,
        // then /?action=register&.
        for (const QString& url : {XCersUrlsFor(base).first, XCersUrlsFor(base).second})
            platform.pages[url] = "<ok/>";
    }
    // The query follows from the MAC the fake platform reports, 00-1a-2b-3c-4d-5e. The name is
    // Zappit_ plus the twelve hex digits without dashes, and deviceId is TVSideView: plus the
    // dashed MAC, with the colon encoded as %3A.
    std::pair<QString, QString> XCersUrlsFor(const QString& base) const {
        const QString query = QStringLiteral(
            "name=Zappit_001a2b3c4d5e&registrationType=initial&deviceId=TVSideView%3A00-1a-2b-3c-4d-5e");
        return {base + QStringLiteral("/register?") + query,
                base + QStringLiteral("/?action=register&") + query};
    }

    // Each call constructs a new connector over the same session, so only the session and the
    // platform carry anything from one connection to the next.
    DeviceConnector::Outcome connect() {
        DeviceConnector connector(
            session, [this](const QString& text) { messages.append(text); },
            [this](const QString& name) { friendlyName = name; });
        return connector.connectDevice();
    }

    // Must stay above session: members are initialized in declaration order, and session is built
    // from platform.
    FakeDevicePlatform platform;
    DeviceSession session{platform};
    std::shared_ptr<FakeDevice> device;
    std::shared_ptr<testing::FakeService> ircc;
    QStringList messages;
    QString friendlyName;
};

// Inherits Rig so test bodies use its members and helpers directly.
class ConnectorTest : public ::testing::Test, public Rig {};

TEST_F(ConnectorTest, FirstConnectionReadsBothDocumentsAndRegistersTwice) {
    answerRegistrationUnder(Tv::base);
    EXPECT_EQ(connect(), DeviceConnector::Outcome::Registered);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
    EXPECT_EQ(friendlyName, QStringLiteral("BRAVIA KDL-40CX520"));
    EXPECT_EQ(session.irccService, ircc);
    EXPECT_EQ(session.documentUrl, Tv::documentUrl);
    EXPECT_EQ(session.baseUrl, Tv::base);
    EXPECT_EQ(session.macAddress, QStringLiteral("00-1a-2b-3c-4d-5e"));
    EXPECT_EQ(session.clientId, QStringLiteral("TVSideView:00-1a-2b-3c-4d-5e"));
    EXPECT_EQ(session.clientName, QStringLiteral("Zappit_001a2b3c4d5e"));
    const auto [first, second] = XCersUrlsFor(Tv::base);
    // With nothing saved, the exact order is: description, action list, first registration, second
    // registration.
    EXPECT_EQ(platform.requestedUrls(), (QStringList{Tv::documentUrl, Tv::actionListUrl, first, second}));
    EXPECT_EQ(first, QStringLiteral("http://127.0.0.1:80/cers/api/register?name=Zappit_001a2b3c4d5e"
                                    "&registrationType=initial&deviceId=TVSideView%3A00-1a-2b-3c-4d-5e"));
    // The registration requests are plain GETs: no X-CERS headers.
    EXPECT_TRUE(platform.requests[2].headers.isEmpty());
}

// A saved baseUrl and macAddress mean the connector requests only the two registrations and never
// asks the platform for a MAC.
TEST_F(ConnectorTest, SavedBaseUrlAndMacSkipDocumentsAndLookups) {
    session.baseUrl = QStringLiteral("http://127.0.0.1:80/saved");
    session.macAddress = QStringLiteral("00-1a-2b-3c-4d-5e");
    answerRegistrationUnder(session.baseUrl);
    EXPECT_EQ(connect(), DeviceConnector::Outcome::Registered);
    const auto [first, second] = XCersUrlsFor(QStringLiteral("http://127.0.0.1:80/saved"));
    EXPECT_EQ(platform.requestedUrls(), (QStringList{first, second}));
    EXPECT_TRUE(platform.macLookups.isEmpty());
}

// The MAC zappit.ini remembers is this computer's, in any spelling a MAC has; anything else in its
// place is looked up again, and never reaches the registration query.
TEST(ConnectorMac, TheRememberedMacIsReadAsAMacOrLookedUpAgain) {
    // The MAC the fake platform returns when the connector has to look one up.
    const QString lookedUp = QStringLiteral("00-1a-2b-3c-4d-5e");
    // Accepted spellings end up lowercase and dash-separated. For example, "10:08:B1:31:81:B5"
    // becomes "10-08-b1-31-81-b5", and " 1008B13181b5 " is trimmed and grouped. Five groups, mixed
    // separators, all zeros, all ones, appended query or header text, '#', brackets and non-ASCII
    // text are all rejected.
    const struct {
        const char* saved;
        QString used;
    } cases[] = {
        {"10-08-b1-31-81-b5", "10-08-b1-31-81-b5"},
        {"10:08:B1:31:81:B5", "10-08-b1-31-81-b5"},
        {" 1008B13181b5 ", "10-08-b1-31-81-b5"},
        {"10-08-b1-31-81", lookedUp},
        {"10-08:b1-31-81-b5", lookedUp},
        {"00-00-00-00-00-00", lookedUp},
        {"ff-ff-ff-ff-ff-ff", lookedUp},
        {"10-08-b1-31-81-b5&registrationType=renewal", lookedUp},
        {"10-08-b1-31-81-b5\r\nHost: elsewhere", lookedUp},
        {"10-08-b1-31-81-b5#", lookedUp},
        {"<10-08-b1-31-81-b5>", lookedUp},
        {"\xc3\xa9", lookedUp},
    };
    // A new Rig per case keeps macLookups and requests from mixing between cases. The outcome is
    // not checked, since no registration page answers here; only the first registration URL
    // matters.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        Rig rig;
        rig.session.baseUrl = QStringLiteral("http://127.0.0.1:80/saved");
        rig.session.macAddress = QString::fromUtf8(c.saved);
        rig.connect();
        EXPECT_EQ(rig.session.macAddress, c.used);
        // A lookup happens exactly when the saved value was rejected.
        EXPECT_EQ(rig.platform.macLookups.isEmpty(), c.used != lookedUp);
        // The copy is needed because remove() changes the string in place. "10-08-b1-31-81-b5"
        // gives "1008b13181b5" for the name, while deviceId keeps the dashed form.
        const QString hex = QString(c.used).remove(QLatin1Char('-'));
        ASSERT_FALSE(rig.platform.requestedUrls().isEmpty());
        // With a saved base, the first request is the registration, so this shows that rejected
        // text never reaches its query.
        EXPECT_EQ(rig.platform.requestedUrls().first(),
                  QStringLiteral("http://127.0.0.1:80/saved/register?name=Zappit_%1&registrationType=initial"
                                 "&deviceId=TVSideView%3A%2")
                      .arg(hex, c.used));
    }
}

// With no MAC from the platform, the client falls back to a fixed deviceId and a bare "Zappit_"
// name, and macAddress stays empty. Pages with empty bodies still count as answered registrations.
TEST_F(ConnectorTest, UnknownMacGivesTheFixedIdentity) {
    platform.mac.reset();
    const QString fixedQuery = QStringLiteral(
        "name=Zappit_&registrationType=initial&deviceId=quab%3A37365330-A7Y5-04BE-6W0M-6H3U7M0H0Z6N");
    platform.pages[Tv::base + QStringLiteral("/register?") + fixedQuery] = "";
    platform.pages[Tv::base + QStringLiteral("/?action=register&") + fixedQuery] = "";
    EXPECT_EQ(connect(), DeviceConnector::Outcome::Registered);
    EXPECT_EQ(session.clientId, QStringLiteral("quab:37365330-A7Y5-04BE-6W0M-6H3U7M0H0Z6N"));
    EXPECT_EQ(session.clientName, QStringLiteral("Zappit_"));
    EXPECT_TRUE(session.macAddress.isEmpty());
}

// The player's description is on port 50001, but its action list sits on port 50002 directly under
// the host, so the base is only scheme, host and port, with no path.
TEST_F(ConnectorTest, ActionUrlDirectlyUnderTheHostGivesSchemeHostAndPort) {
    const QString documentUrl = QStringLiteral("http://127.0.0.1:50001/Ircc.xml");
    auto player =
        std::make_shared<FakeDevice>(QStringLiteral("Blu-ray"), QStringLiteral("uuid:bd"), documentUrl);
    player->addIrccService();
    platform.devices.push_back(player);
    platform.pages[documentUrl] = fixture("bd-bdp2015/Ircc.xml");
    platform.pages[QStringLiteral("http://127.0.0.1:50002/actionList")] =
        fixture("bd-bdp2015/actionList.xml");
    answerRegistrationUnder(QStringLiteral("http://127.0.0.1:50002"));
    // Points the session at the player; the Rig's TV stays in the device list and must not be
    // chosen.
    session.deviceUdn = QStringLiteral("uuid:bd");
    EXPECT_EQ(connect(), DeviceConnector::Outcome::Registered);
    EXPECT_EQ(session.baseUrl, QStringLiteral("http://127.0.0.1:50002"));
}

// Each stage's failure, what the user is told, and how far the connection gets.
TEST_F(ConnectorTest, EachStageFailureTellsItsMessage) {
    // breakIt alters a Rig that already answers registrations. registrations counts the requested
    // URLs that contain "register".
    struct Case {
        const char* name;
        std::function<void(Rig&)> breakIt;
        QStringList messages;
        DeviceConnector::Outcome outcome;
        int registrations;
    };
    // A missing IRCC service is only a warning: in the "no IRCC service" case the connection still
    // reads the documents, registers twice and ends Registered.
    const QString noIrcc = DeviceConnector::cannotTakeIrccService;
    const std::vector<Case> cases = {
        {"empty UDN",
         [](Rig& t) { t.session.deviceUdn.clear(); },
         {DeviceConnector::cannotFindDevice},
         DeviceConnector::Outcome::NoDevice,
         0},
        {"device off",
         [](Rig& t) { t.platform.devices.clear(); },
         {DeviceConnector::cannotFindDevice},
         DeviceConnector::Outcome::NoDevice,
         0},
        {"no IRCC service",
         [](Rig& t) {
             auto bare = std::make_shared<FakeDevice>(QStringLiteral("Bare"), udn, Tv::documentUrl);
             t.platform.devices = {bare};
         },
         {noIrcc},
         DeviceConnector::Outcome::Registered,
         2},
        {"description unreachable",
         [](Rig& t) { t.platform.pages.remove(Tv::documentUrl); },
         {DeviceConnector::cannotGetXCersUrl},
         DeviceConnector::Outcome::NoBaseUrl,
         0},
        {"description without the action list URL",
         [](Rig& t) { t.platform.pages[Tv::documentUrl] = "<root><device/></root>"; },
         {DeviceConnector::cannotGetXCersUrl},
         DeviceConnector::Outcome::NoBaseUrl,
         0},
        {"action list unreachable",
         [](Rig& t) { t.platform.pages.remove(Tv::actionListUrl); },
         {DeviceConnector::cannotGetXCersUrl},
         DeviceConnector::Outcome::NoBaseUrl,
         0},
        {"registration refused",
         [](Rig& t) { t.platform.pages.remove(t.XCersUrlsFor(Tv::base).first); },
         {DeviceConnector::cannotRegister},
         DeviceConnector::Outcome::NotRegistered,
         1},
        {"second registration refused",
         [](Rig& t) { t.platform.pages.remove(t.XCersUrlsFor(Tv::base).second); },
         {DeviceConnector::cannotRegister},
         DeviceConnector::Outcome::NotRegistered,
         2},
        {"neither IRCC nor documents",
         [](Rig& t) { t.platform.devices = {std::make_shared<FakeDevice>(QStringLiteral("Printer"), udn)}; },
         {noIrcc, DeviceConnector::cannotGetXCersUrl},
         DeviceConnector::Outcome::NoBaseUrl,
         0},
    };
    // A fresh Rig per case, so one case's breakage cannot leak into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig t;
        t.answerRegistrationUnder(Tv::base);
        c.breakIt(t);
        EXPECT_EQ(t.connect(), c.outcome);
        EXPECT_EQ(t.messages, c.messages);
        // Only the two registration forms contain "register"; the description and action list URLs
        // do not, so the count is 0, 1 or 2.
        EXPECT_EQ(t.platform.requestedUrls().filter(QStringLiteral("register")).size(), c.registrations);
    }
}

// A failed action list read must not leave a partial base behind: baseUrl stays empty, so the next
// connection reads both documents again.
TEST_F(ConnectorTest, UnreachableActionListLeavesBaseUrlEmptyForTheNextConnection) {
    platform.pages.remove(Tv::actionListUrl);
    connect();
    EXPECT_TRUE(session.baseUrl.isEmpty());
    platform.pages[Tv::actionListUrl] = fixture("tv-kdl40cx520/ActionList.xml");
    answerRegistrationUnder(Tv::base);
    EXPECT_EQ(connect(), DeviceConnector::Outcome::Registered);
    EXPECT_EQ(session.baseUrl, Tv::base);
}

// chooseDevice names a UDN no device answers. The connection then fails at the search, before
// anything is replaced, so the earlier service, identity and name stay.
TEST_F(ConnectorTest, FailedReconnectionKeepsWhatWasReachedBefore) {
    answerRegistrationUnder(Tv::base);
    connect();
    const QString clientId = session.clientId;
    session.chooseDevice(QStringLiteral("uuid:gone"));
    messages.clear();
    EXPECT_EQ(connect(), DeviceConnector::Outcome::NoDevice);
    EXPECT_EQ(session.irccService, ircc);
    EXPECT_EQ(session.clientId, clientId);
    EXPECT_EQ(friendlyName, QStringLiteral("BRAVIA KDL-40CX520"));
}

// Unlike a failed search, finding a device that has no IRCC service clears the previous one.
TEST_F(ConnectorTest, ReconnectionToADeviceWithoutIrccDropsThePreviousService) {
    answerRegistrationUnder(Tv::base);
    connect();
    auto bare =
        std::make_shared<FakeDevice>(QStringLiteral("Bare"), QStringLiteral("uuid:bare"), Tv::documentUrl);
    platform.devices.push_back(bare);
    session.chooseDevice(QStringLiteral("uuid:bare"));
    connect();
    EXPECT_FALSE(session.hasIrccService());
}

// The device's own MAC, for waking it: asked after the first connection that read its documents.
TEST_F(ConnectorTest, LearnsTheDeviceMacOnceFromItsSystemInformation) {
    answerRegistrationUnder(Tv::base);
    const QString systemInformation = Tv::base + QStringLiteral("/getSystemInformation");
    platform.pages[systemInformation] = fixture("bd-bdp2015/getSystemInformation.xml");
    DeviceConnector connector(
        session, [](const QString&) {}, [](const QString&) {});
    ASSERT_EQ(connector.connectDevice(), DeviceConnector::Outcome::Registered);
    // systemInformation is requested under the derived base, and the fixture's answer yields the
    // device's dashed MAC.
    connector.learnDeviceMac();
    EXPECT_EQ(session.wolMac, QStringLiteral("30-52-cb-cc-16-ee"));
    ASSERT_EQ(platform.requests.back().url, systemInformation);
    // An X-CERS request: the client's identity goes with it.
    EXPECT_EQ(platform.requests.back().headers.size(), 2);

    // Known, or a start that did not read the documents: no request.
    const auto before = platform.requests.size();
    // A second call with wolMac already known sends nothing. The next connector starts from a
    // session that now has a saved base, so it skips the documents, and its learnDeviceMac sends
    // nothing either.
    connector.learnDeviceMac();
    session.wolMac.clear();
    DeviceConnector remembered(
        session, [](const QString&) {}, [](const QString&) {});
    remembered.connectDevice();
    remembered.learnDeviceMac();
    EXPECT_TRUE(session.wolMac.isEmpty());
    // Only the remembered connection's two registrations follow the first learnDeviceMac request.
    EXPECT_EQ(platform.requestedUrls().mid(int(before)),
              (QStringList{XCersUrlsFor(Tv::base).first, XCersUrlsFor(Tv::base).second}));

    // A device whose answer names no MAC, or that has no such action, leaves it unknown.
    for (const char* answer : {"tv-kdl40cx520/getSystemInformation.xml", ""}) {
        // The first answer is a captured page with no MAC; an empty name leaves the page unserved,
        // so the request finds no such action.
        Rig t;
        t.answerRegistrationUnder(Tv::base);
        if (*answer)
            t.platform.pages[systemInformation] = fixture(answer);
        DeviceConnector c(
            t.session, [](const QString&) {}, [](const QString&) {});
        c.connectDevice();
        c.learnDeviceMac();
        EXPECT_TRUE(t.session.wolMac.isEmpty()) << answer;
    }
}

// Three answer formats are parsed: XML system information, JSON supported functions, and JSON REST
// system information. The TV's XML answer has no MAC and gives nullopt.
TEST(DeviceMac, ReadsTheAddressFromEachAnswerThatCarriesIt) {
    using test::fixtureContents;
    EXPECT_EQ(DeviceMac::fromSystemInformation(
                  XmlDocument::parse(fixtureContents("bd-bdp2015/getSystemInformation.xml"))),
              QStringLiteral("30-52-cb-cc-16-ee"));
    EXPECT_EQ(
        DeviceMac::fromSupportedFunctions(fixtureContents("tv-kdl32w706b/getSystemSupportedFunction.json")),
        QStringLiteral("10-08-b1-31-81-b5"));
    EXPECT_EQ(DeviceMac::fromRestSystemInformation(
                  fixtureContents("tv-kdl32w706b/getSystemInformation_KD-55XF8596.json")),
              QStringLiteral("aa-bb-cc-dd-ee-ff"));
    EXPECT_EQ(DeviceMac::fromSystemInformation(
                  XmlDocument::parse(fixtureContents("tv-kdl40cx520/getSystemInformation.xml"))),
              std::nullopt);
    // Empty text, broken JSON, wrong shapes, a WOL option whose value is not a MAC, and an error
    // answer all give nullopt from both JSON parsers.
    for (const char* garbage :
         {"", "{", "[]", R"({"result":[]})", R"({"result":[[{"option":"WOL","value":"n/a"}]]})",
          R"({"error":[12,"getSystemSupportedFunction"]})"}) {
        EXPECT_EQ(DeviceMac::fromSupportedFunctions(garbage), std::nullopt) << garbage;
        EXPECT_EQ(DeviceMac::fromRestSystemInformation(garbage), std::nullopt) << garbage;
    }
}

// A device no search reaches (another subnet) is taken from the description URL the user gave, and
// only while it is still the same device.
TEST_F(ConnectorTest, DeviceTheSearchCannotReachIsTakenFromItsRememberedLocation) {
    answerRegistrationUnder(Tv::base);
    // The device is still on the platform but invisible to the UDN search, so without a location
    // the connection finds nothing.
    device->answersSearches = false;
    EXPECT_EQ(connect(), DeviceConnector::Outcome::NoDevice);

    session.location = Tv::documentUrl;
    messages.clear();
    EXPECT_EQ(connect(), DeviceConnector::Outcome::Registered);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(session.irccService, ircc);
    // The connector tries the UDN search first, and only when that fails does it look the device
    // up by the remembered location.
    EXPECT_EQ(platform.upnpLog.mid(platform.upnpLog.size() - 2),
              (QStringList{QStringLiteral("findByUdn ") + udn,
                           QStringLiteral("findByLocation ") + Tv::documentUrl}));

    // After release, the location still answers, but for a different UDN than the one now wanted,
    // so the connection refuses it.
    session.release();
    session.deviceUdn = QStringLiteral("uuid:another");
    EXPECT_EQ(connect(), DeviceConnector::Outcome::NoDevice);
}

// A PIN goes only to the description's host: a REST service or an X-CERS action list that names
// another host is not paired with, and nobody is asked for a PIN.
TEST(ConnectorCredentials, APinGoesOnlyToTheHostOfTheDescription) {
    const QByteArray pinHeader = "Basic OjA4MTU="; // ":0815"
    const struct {
        const char* what;
        bool rest;
        bool otherHost;
    } cases[] = {
        {"REST on the description's host", true, false},
        {"REST base naming another host", true, true},
        {"X-CERS on the description's host", false, false},
        {"X-CERS action list naming another host", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig;
        QString pinUrl;
        // The REST TV's description names its own LAN host. That host is replaced with loopback
        // only when the REST service should count as on the description's host, and pinUrl follows
        // whichever host remains.
        if (c.rest) {
            // A TV of 2014: no X-CERS list, its REST service under the description's host or not.
            const QString documentUrl = QStringLiteral("http://127.0.0.1:52323/dmr.xml");
            auto tv = std::make_shared<FakeDevice>(QStringLiteral("BRAVIA KDL-32W706B"),
                                                   QStringLiteral("uuid:rest"), documentUrl);
            tv->addIrccService();
            rig.platform.devices.push_back(tv);
            QByteArray description = zappit::test::fixtureContents("tv-kdl32w706b/dmr.xml");
            if (!c.otherHost)
                description.replace("192.168.170.23", "127.0.0.1");
            rig.platform.pages[documentUrl] = description;
            rig.session.deviceUdn = QStringLiteral("uuid:rest");
            pinUrl = QStringLiteral("http://%1/sony/accessControl")
                         .arg(c.otherHost ? QStringLiteral("192.168.170.23") : QStringLiteral("127.0.0.1"));
        } else {
            // Register mode 3: the first registration answers 401 until it carries the PIN.
            if (c.otherHost)
                rig.platform.pages[Tv::actionListUrl] =
                    zappit::test::fixtureContents("tv-kdl40cx520/ActionList.xml");
            const QString base = c.otherHost ? QStringLiteral("http://192.168.1.100:80/cers/api") : Tv::base;
            rig.answerRegistrationUnder(base);
            pinUrl = rig.XCersUrlsFor(base).first;
        }
        // The PIN URL answers 401, and accepted is the Authorization value the fake takes instead.
        rig.platform.statuses[pinUrl] = 401;
        rig.platform.accepted = pinHeader;
        int asked = 0;
        DeviceConnector connector(
            rig.session, [&](const QString& text) { rig.messages.append(text); }, [](const QString&) {});
        // Counts the prompts and always returns the same PIN.
        connector.setPinPrompt([&] {
            ++asked;
            return std::optional<QString>(QStringLiteral("0815"));
        });
        const DeviceConnector::Outcome outcome = connector.connectDevice();
        int pinsSent = 0;
        // Every request that carries an Authorization header must be the PIN URL, with exactly the
        // expected value.
        for (const auto& request : rig.platform.requests) {
            if (FakeDevicePlatform::header(request, "Authorization").isEmpty())
                continue;
            ++pinsSent;
            EXPECT_EQ(request.url, pinUrl);
            EXPECT_EQ(FakeDevicePlatform::header(request, "Authorization"), pinHeader);
        }
        // Another host means no prompt and no PIN at all, and the connection ends NotRegistered.
        // The description's own host means one prompt and one PIN, followed by success.
        if (c.otherHost) {
            EXPECT_EQ(outcome, DeviceConnector::Outcome::NotRegistered);
            EXPECT_EQ(rig.messages, QStringList{DeviceConnector::cannotRegister});
            EXPECT_EQ(asked, 0);
            EXPECT_EQ(pinsSent, 0);
        } else {
            EXPECT_EQ(outcome, DeviceConnector::Outcome::Registered);
            EXPECT_TRUE(rig.messages.isEmpty()) << rig.messages.join(u'|').toStdString();
            EXPECT_EQ(asked, 1);
            EXPECT_EQ(pinsSent, 1);
        }
    }
}

// Credentials follow the host, not the UDN: a device that answers the search for the remembered UDN
// from an address off this computer's networks gets neither cookie nor key, unless the user typed
// that address.
TEST(ConnectorCredentials, AnAddressOffTheLocalNetworksGetsNoCredentials) {
    const struct {
        const char* host;
        bool typed;
        bool onInterface; // this computer has an up interface on 198.51.100.0/24
        bool gets;
    } cases[] = {
        {"198.51.100.7", false, false, false},
        {"198.51.100.7", true, false, true},
        {"198.51.100.7", false, true, true},
        {"192.168.1.20", false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.host) + (c.typed ? " typed" : "") +
                     (c.onInterface ? " on an interface" : ""));
        FakeDevicePlatform platform;
        const QString origin = QStringLiteral("http://") + QLatin1String(c.host);
        auto tv = std::make_shared<FakeDevice>(QStringLiteral("BRAVIA"), udn,
                                               origin + QStringLiteral(":52323/dmr.xml"));
        // The control URL sits on the same origin, so the IRCC invocation goes to the host being
        // judged.
        tv->addIrccService()->setControlUrl(origin + QStringLiteral("/sony/IRCC"));
        platform.devices.push_back(tv);
        if (c.onInterface) {
            QNetworkAddressEntry entry;
            entry.setIp(QHostAddress(QStringLiteral("198.51.100.2")));
            entry.setPrefixLength(24);
            platform.interfaces = {entry};
        }
        // Unknown URLs answer with status 404; the registrations here have no pages, and the
        // connection is still expected to end Registered.
        platform.answerUnknownWith404 = true;
        // A remembered X-CERS start with a cookie from an earlier pairing.
        DeviceSession session(platform);
        session.deviceUdn = udn;
        session.baseUrl = origin + QStringLiteral("/cers/api");
        session.macAddress = QStringLiteral("00-1a-2b-3c-4d-5e");
        session.credentials.cookie = QStringLiteral("auth=abc");
        // Only the registrations' and the code's own requests are counted, not the idle guard's.
        session.idleWake = std::chrono::seconds::zero();
        // A typed address sets both typedLocation and location to the device's description URL.
        if (c.typed)
            session.typedLocation = session.location = tv->documentUrl();
        DeviceConnector connector(
            session, [](const QString&) {}, [](const QString&) {});
        ASSERT_EQ(connector.connectDevice(), DeviceConnector::Outcome::Registered);
        // One IRCC code, whose invocation headers are then checked for the cookie.
        session.sendIrccCode(QStringLiteral("AAAAAQAAAAEAAAASAw=="));

        const HttpHeaders cookie{{"Cookie", "auth=abc"}};
        const auto ircc = std::dynamic_pointer_cast<testing::FakeService>(session.irccService);
        ASSERT_EQ(ircc->invocations.size(), 1u);
        EXPECT_EQ(ircc->invocations[0].headers, c.gets ? cookie : HttpHeaders{});
        // Besides the IRCC invocation, only the two registrations reach the platform, and each
        // must carry the cookie or nothing.
        ASSERT_EQ(platform.requests.size(), 2u) << "the two registrations, as at every remembered start";
        for (const auto& request : platform.requests)
            EXPECT_EQ(request.headers, c.gets ? cookie : HttpHeaders{}) << request.url.toStdString();
    }
}

TEST(DeviceWaker, PacketGoesToTheLastKnownAddressesAndTheUsersBroadcastAddressOnce) {
    FakeDevicePlatform platform;
    DeviceSession session(platform);
    DeviceWaker waker(session);
    // No wolMac means nothing to wake: canWake is false and start() fails.
    EXPECT_FALSE(DeviceWaker::canWake(session));
    EXPECT_FALSE(waker.start());
    session.wolMac = QStringLiteral("30-52-cb-cc-16-ee");
    EXPECT_TRUE(DeviceWaker::canWake(session));

    // A computer on 10.0.5.0/24, whatever the machine that runs the test is on.
    waker.setNetworkSource([] {
        // Address, prefix length and broadcast of the single local network the waker sees.
        return QList<WakeOnLan::LocalNetwork>{{QHostAddress("10.0.5.3"), 24, QHostAddress("10.0.5.255")}};
    });
    session.baseUrl = QStringLiteral("http://10.0.5.20:50002");
    session.location = QStringLiteral("http://10.0.5.20:50001/Ircc.xml");
    session.documentUrl = QStringLiteral("http://bravia.home:52323/dmr.xml");
    session.broadcastAddress = QStringLiteral(" 10.0.5.255 ");
    // The user's broadcast address is trimmed and equals the network's, so it is listed once. The
    // device's IP appears once even though both baseUrl and location name it, and the documentUrl
    // host name is not listed.
    EXPECT_EQ(waker.destinations(), (QStringList{"10.0.5.255", "10.0.5.20"}));
    EXPECT_EQ(waker.port(), 9);

    // A device that answered from outside this computer's networks is not woken there.
    session.baseUrl = QStringLiteral("http://203.0.113.7:50002");
    session.location = QStringLiteral("http://203.0.113.7:50001/Ircc.xml");
    session.documentUrl = QStringLiteral("http://8.8.8.8/dmr.xml");
    session.broadcastAddress = QStringLiteral("10.0.6.255");
    EXPECT_EQ(waker.destinations(), (QStringList{"10.0.5.255", "10.0.6.255"}));
}

} // namespace
} // namespace zappit

namespace zappit {
namespace {

using namespace std::chrono_literals;

// A device that answers every GET correctly but `each` late, on a clock the test moves; a wait
// given less time than that runs out at its limit.
class SlowPlatform : public FakeDevicePlatform {
public:
    // Records each limit. A limit shorter than each advances the clock by that limit, with a
    // negative limit clamped to zero, and throws a timeout. Otherwise the clock moves by each and
    // the page is served normally.
    HttpResponse httpGetWithin(const QString& url, const HttpHeaders& headers,
                               std::chrono::milliseconds timeLimit) override {
        limits.push_back(timeLimit);
        if (timeLimit < each) {
            now += std::max(timeLimit, 0ms);
            throw Error(QStringLiteral("Timed out: ") + url);
        }
        now += each;
        return httpGet(url, headers);
    }
    // Delay for every GET.
    std::chrono::milliseconds each{0};
    // Fake clock that the connector reads through setClock.
    std::chrono::steady_clock::time_point now{};
    // Time limits in the order the GETs asked for them.
    std::vector<std::chrono::milliseconds> limits;
};

// Each limit is what remains of the 10 s budget. Quick: 100 ms per GET gives 10000, 9900, 9800 and
// 9700. Slow: 3 s per GET leaves 1000 ms for the second registration, which times out, so the
// connection ends NotRegistered at exactly 10 s. Silent: the first GET uses the whole 10 s.
TEST(ConnectorDeadline, TheWholeConnectionEndsWithinTenSecondsAndTheUsersTimeIsNotCounted) {
    const struct {
        const char* name;
        std::chrono::milliseconds each;
        bool withIrcc;
        DeviceConnector::Outcome outcome;
        std::vector<std::chrono::milliseconds> limits;
    } cases[] = {
        {"quick", 100ms, true, DeviceConnector::Outcome::Registered, {10000ms, 9900ms, 9800ms, 9700ms}},
        // Four documents at 3 s each would take 12 s: the second registration gets the last second.
        {"slow but working",
         3000ms,
         true,
         DeviceConnector::Outcome::NotRegistered,
         {10000ms, 7000ms, 4000ms, 1000ms}},
        // The user reads the missing-service warning for a minute; the device still gets its 10 s.
        {"slow, warning read at leisure",
         3000ms,
         false,
         DeviceConnector::Outcome::NotRegistered,
         {10000ms, 7000ms, 4000ms, 1000ms}},
        {"silent", 60000ms, true, DeviceConnector::Outcome::NoBaseUrl, {10000ms}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SlowPlatform platform;
        platform.each = c.each;
        auto device =
            std::make_shared<FakeDevice>(QStringLiteral("BRAVIA KDL-40CX520"), udn, Tv::documentUrl);
        if (c.withIrcc)
            device->addIrccService();
        platform.devices.push_back(device);
        platform.pages[Tv::documentUrl] = fixture("tv-kdl40cx520/dmr.xml");
        platform.pages[Tv::actionListUrl] = fixture("tv-kdl40cx520/ActionList.xml");
        platform.answerUnknownWith404 = true;
        DeviceSession session{platform};
        session.deviceUdn = udn;
        QStringList progress;
        int warnings = 0;
        // Each warning moves the clock a minute, as a user reading it would. The limits stay the
        // same because that time is not counted.
        DeviceConnector connector(
            session,
            [&](const QString&) {
                ++warnings;
                platform.now += 60s;
            },
            [](const QString&) {});
        connector.setClock([&] { return platform.now; });
        connector.setProgressSink([&](const QString& text) { progress.append(text); });

        const auto start = platform.now;
        EXPECT_EQ(connector.connectDevice(), c.outcome);
        EXPECT_EQ(platform.limits, c.limits);
        // Device time is total elapsed time minus a minute per warning.
        const auto spentOnTheDevice = platform.now - start - warnings * 60s;
        EXPECT_LE(spentOnTheDevice, 10s);
        // Progress reports searching first, then reading the documents.
        EXPECT_EQ(progress.value(0), DeviceConnector::lookingForDevice);
        EXPECT_EQ(progress.value(1), DeviceConnector::readingDocuments);
    }
}

TEST(ConnectorDeadline, PausesAndRestartsLeaveTheUsersTimeOut) {
    std::chrono::steady_clock::time_point now{};
    // A 10 s budget read from a controllable clock.
    Deadline deadline(10s, [&] { return now; });
    now += 4s;
    EXPECT_EQ(deadline.remaining(), 6000ms);
    // within() caps a wish at the remaining time: 3 s gives 3000 ms, but 8 s gives only the
    // remaining 6000 ms.
    EXPECT_EQ(deadline.within(3s), 3000ms);
    EXPECT_EQ(deadline.within(8s), 6000ms);
    {
        const Deadline::Pause outer(deadline);
        now += 30s;
        {
            // The inner pause ends while the outer one still holds, so time does not resume
            // counting until the outer pause ends; all 90 s of paused time are left out.
            const Deadline::Pause inner(deadline);
            now += 30s;
        }
        now += 30s;
        EXPECT_EQ(deadline.remaining(), 6000ms);
    }
    now += 5s;
    // 6 s left minus the 5 s since the pause gives 1000 ms.
    EXPECT_EQ(deadline.remaining(), 1000ms);
    now += 2s;
    EXPECT_TRUE(deadline.expired());
    // 2 s more would make the result -1000 ms; remaining() clamps at zero.
    EXPECT_EQ(deadline.remaining(), 0ms);
    deadline.restart();
    // restart() grants the full budget again, measured from now.
    EXPECT_EQ(deadline.remaining(), 10000ms);
}

} // namespace
} // namespace zappit
