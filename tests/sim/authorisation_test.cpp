// The kinds from 2013 on: no X-CERS list, IRCC and REST refused until the client is authorised by a
// PIN (then a cookie), a pre-shared key, or register mode 3.
#include "sim_client.h"
#include "sim/command_line.h"
#include "support/fixtures.h"
#include "support/sim_device.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>
#include <pugixml.hpp>

using namespace zappit;
using namespace zappit::test;

namespace {

// This is the SOAPACTION header value the IRCC control URL expects. sendIrcc adds it to every
// request it makes.
const QString kSoapAction = "\"urn:schemas-sony-com:service:IRCC:1#X_SendIRCC\"";
const QString kVolumeUp = "AAAAAQAAAAEAAAASAw==";
const QString kPlayerPlay = "AAAAAwAAHFoAAAAaAw==";
// ":" + "0815", as a client sends the PIN.
const QString kBasic0815 = "Basic OjA4MTU=";

// Builds an actRegister JSON-RPC body with id 8 for the given client id. The nickname is always
// Zappit_x, so the pairing tests compare registeredClients with that nickname rather than with the
// client id.
QByteArray actRegister(const QString& clientId) {
    return QString(R"({"method":"actRegister","params":[{"clientid":"%1","nickname":"Zappit_x"},)"
                   R"([{"clientid":"%1","nickname":"Zappit_x","value":"yes","function":"WOL"}]],)"
                   R"("id":8,"version":"1.0"})")
        .arg(clientId)
        .toUtf8();
}

// Builds a JSON-RPC call with no parameters and id 5. The MAC test checks that the reply echoes
// this id.
QByteArray call(const QString& method) {
    return QString(R"({"method":"%1","params":[],"id":5,"version":"1.0"})").arg(method).toUtf8();
}

// headers is taken by value, so SOAPACTION is added to a copy and callers pass only the auth
// headers under test. The code defaults to kVolumeUp.
SimReply sendIrcc(const SimulatedDevice& device, SimHeaders headers = {}, const QString& code = kVolumeUp) {
    headers << QPair<QString, QString>{"SOAPACTION", kSoapAction};
    const QByteArray envelope =
        "<?xml version=\"1.0\"?><s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
        "<u:X_SendIRCC xmlns:u=\"urn:schemas-sony-com:service:IRCC:1\"><IRCCCode>" +
        code.toUtf8() + "</IRCCCode></u:X_SendIRCC></s:Body></s:Envelope>";
    return httpPost(device.controlUrl(), envelope, headers);
}

// Posts JSON to a service under the REST base URL. Content-Type is added to whatever headers the
// caller gives.
SimReply rest(const SimulatedDevice& device, const QString& service, const QByteArray& body,
              SimHeaders headers = {}) {
    headers << QPair<QString, QString>{"Content-Type", "application/json"};
    return httpPost(device.restBaseUrl() + "/" + service, body, headers);
}

// "auth=<token>; ..." -> "auth=<token>"
QString cookiePair(const QByteArray& setCookie) {
    // indexOf returns -1 when there is no ';', and left(-1) returns the whole array. A bare
    // "auth=x" therefore passes through unchanged.
    return QString::fromLatin1(setCookie.left(setCookie.indexOf(';')));
}

// Every device in these tests gets the same fixed PIN and pre-shared key. Leaving auth empty gives
// the kind's own mode, which on the TV kinds used here is PIN pairing.
sim::SimulatorOptions options(sim::DeviceKind kind, std::optional<sim::AuthMode> auth = std::nullopt) {
    sim::SimulatorOptions o;
    o.kind = kind;
    o.auth = auth;
    o.pin = "0815";
    o.psk = "sesame";
    return o;
}

// For both TV kinds, the IRCC control URL lies under the REST base, with a path whose case differs
// between the two kinds. No action list is advertised or served, and fetching the older list path
// gives 404.
TEST(SimTodaysTv, DescriptionHasIrccUnderTheRestBaseAndNoXcersList) {
    const struct {
        sim::DeviceKind kind;
        const char* irccPath;
    } cases[] = {{sim::DeviceKind::Tv2014, "/sony/IRCC"}, {sim::DeviceKind::Tv2017, "/sony/ircc"}};
    for (const auto& c : cases) {
        SimulatedDevice device(c.kind);
        const auto reply = httpGet(device.descriptionUrl());
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_buffer(reply.body.constData(), size_t(reply.body.size())));
        const auto ircc =
            doc.select_node("//service[serviceId='urn:schemas-sony-com:serviceId:IRCC']").node();
        EXPECT_EQ(QString(ircc.child_value("controlURL")), device.origin() + c.irccPath);
        EXPECT_EQ(QString(doc.select_node("//*[local-name()='X_ScalarWebAPI_BaseURL']").node().child_value()),
                  device.origin() + "/sony");
        EXPECT_FALSE(doc.select_node("//*[local-name()='X_CERS_ActionList_URL']"));
        EXPECT_EQ(device.controlUrl(), device.origin() + c.irccPath);
        EXPECT_EQ(httpGet(device.origin() + "/cers/ActionList.xml").status, 404);
    }
}

// Before pairing, IRCC answers 403 and no PIN is shown. The first actRegister without credentials
// answers 401 and puts the PIN on screen, and a wrong PIN keeps it there. The right Basic header
// answers 200, echoes id 8 and sets a cookie with max-age 1209600, which is 14 days.
TEST(SimTodaysTv, PinPairingGivesACookieThatCommandsNeed) {
    SimulatedDevice device(options(sim::DeviceKind::Tv2014));
    EXPECT_EQ(sendIrcc(device).status, 403);
    EXPECT_FALSE(device.state().pinOnScreen);

    const auto asked = rest(device, "accessControl", actRegister("TVSideView:a"));
    EXPECT_EQ(asked.status, 401);
    EXPECT_EQ(device.state().pinOnScreen, QString("0815"));
    EXPECT_EQ(
        rest(device, "accessControl", actRegister("TVSideView:a"), {{"Authorization", "Basic OjEyMzQ="}})
            .status,
        401)
        << "a wrong PIN";
    EXPECT_EQ(device.state().pinOnScreen, QString("0815")) << "the PIN stays on screen after a wrong one";

    const auto paired =
        rest(device, "accessControl", actRegister("TVSideView:a"), {{"Authorization", kBasic0815}});
    ASSERT_EQ(paired.status, 200);
    EXPECT_EQ(QJsonDocument::fromJson(paired.body).object()["id"].toInt(), 8);
    EXPECT_TRUE(QString(paired.setCookie)
                    .contains(QRegularExpression("^auth=[0-9a-f]+; path=/sony/; max-age=1209600$")))
        << paired.setCookie.toStdString();
    EXPECT_FALSE(device.state().pinOnScreen);
    EXPECT_EQ(device.state().registeredClients, QStringList{"Zappit_x"});

    const QString cookie = cookiePair(paired.setCookie);
    EXPECT_EQ(sendIrcc(device, {{"Cookie", cookie}}).status, 200);
    EXPECT_EQ(rest(device, "system", call("getSystemInformation"), {{"Cookie", cookie}}).status, 200);
    // REST without the cookie is refused, and so is an auth value the device never issued. The
    // cookie is therefore checked against the ones handed out.
    EXPECT_EQ(rest(device, "system", call("getSystemInformation")).status, 403);
    EXPECT_EQ(sendIrcc(device, {{"Cookie", "auth=0123456789abcdef"}}).status, 403);
}

// Once a client id is paired, it registers again with no credentials after its cookie expires and
// receives a different cookie. A new client id still needs its own PIN. forgetClients drops all
// standing, so even the paired id is back to 401.
TEST(SimTodaysTv, AKnownClientRenewsWithoutAPinUntilTheDeviceForgetsIt) {
    SimulatedDevice device(options(sim::DeviceKind::Tv2017));
    rest(device, "accessControl", actRegister("TVSideView:a"));
    const auto paired =
        rest(device, "accessControl", actRegister("TVSideView:a"), {{"Authorization", kBasic0815}});
    ASSERT_EQ(paired.status, 200);

    device.expireCookies();
    EXPECT_EQ(sendIrcc(device, {{"Cookie", cookiePair(paired.setCookie)}}).status, 403);
    const auto renewed = rest(device, "accessControl", actRegister("TVSideView:a"));
    ASSERT_EQ(renewed.status, 200);
    EXPECT_NE(cookiePair(renewed.setCookie), cookiePair(paired.setCookie));
    EXPECT_EQ(sendIrcc(device, {{"Cookie", cookiePair(renewed.setCookie)}}).status, 200);
    EXPECT_EQ(rest(device, "accessControl", actRegister("TVSideView:other")).status, 401)
        << "another client id needs its own PIN";

    device.forgetClients();
    EXPECT_EQ(sendIrcc(device, {{"Cookie", cookiePair(renewed.setCookie)}}).status, 403);
    EXPECT_EQ(rest(device, "accessControl", actRegister("TVSideView:a")).status, 401);
}

// With the PIN cleared, the device shows a four-digit PIN of its own. The test reads it from state
// and builds the Basic header as the base64 of ":" followed by the PIN. With cookieSeconds at 1,
// the cookie carries max-age=1.
TEST(SimTodaysTv, CookieLifeAndARandomPinFollowTheOptions) {
    auto o = options(sim::DeviceKind::Tv2014);
    o.pin.clear();
    o.cookieSeconds = 1;
    SimulatedDevice device(o);
    EXPECT_EQ(rest(device, "accessControl", actRegister("TVSideView:a")).status, 401);
    const auto pin = device.state().pinOnScreen;
    ASSERT_TRUE(pin);
    EXPECT_TRUE(pin->contains(QRegularExpression("^[0-9]{4}$"))) << pin->toStdString();
    const QString basic = "Basic " + QString::fromLatin1((":" + pin->toLatin1()).toBase64());
    const auto paired =
        rest(device, "accessControl", actRegister("TVSideView:a"), {{"Authorization", basic}});
    EXPECT_TRUE(paired.setCookie.endsWith("; max-age=1")) << paired.setCookie.toStdString();
    // 1100 ms outlasts the one-second cookie life by 100 ms.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    EXPECT_EQ(sendIrcc(device, {{"Cookie", cookiePair(paired.setCookie)}}).status, 403) << "expired";
}

// In PSK mode the key must arrive in X-Auth-PSK on every request, IRCC and REST alike. actRegister
// is refused with 403 rather than 401, and no PIN appears, so pairing is not offered.
TEST(SimTodaysTv, PreSharedKeyOnEveryRequestAndNoPairing) {
    SimulatedDevice device(options(sim::DeviceKind::Tv2014, sim::AuthMode::Psk));
    EXPECT_EQ(sendIrcc(device).status, 403);
    EXPECT_EQ(sendIrcc(device, {{"X-Auth-PSK", "wrong"}}).status, 403);
    EXPECT_EQ(sendIrcc(device, {{"X-Auth-PSK", "sesame"}}).status, 200);
    EXPECT_EQ(rest(device, "system", call("getRemoteControllerInfo"), {{"X-Auth-PSK", "sesame"}}).status,
              200);
    EXPECT_EQ(rest(device, "system", call("getRemoteControllerInfo")).status, 403);
    EXPECT_EQ(rest(device, "accessControl", actRegister("TVSideView:a")).status, 403);
    EXPECT_FALSE(device.state().pinOnScreen);
}

// With AuthMode::None, IRCC is carried out with no auth header. lastCommand holds the name of the
// command that was sent.
TEST(SimTodaysTv, WithoutAuthorisationEverythingIsCarriedOut) {
    SimulatedDevice device(options(sim::DeviceKind::Tv2014, sim::AuthMode::None));
    EXPECT_EQ(sendIrcc(device).status, 200);
    EXPECT_EQ(device.state().lastCommand, "VolumeUp");
}

// The getRemoteControllerInfo result must equal the captured fixture. The configured MAC must
// appear in both getSystemSupportedFunction and getSystemInformation. An unknown method answers
// with error code 12, a body that is not JSON gets 400, and a GET on a service gets 405.
TEST(SimTodaysTv, RestSystemAnswersAreTheCapturedOnesWithTheDevicesMac) {
    auto o = options(sim::DeviceKind::Tv2014, sim::AuthMode::None);
    o.macAddress = "02:00:00:00:00:2A";
    SimulatedDevice device(o);
    const auto info = QJsonDocument::fromJson(rest(device, "system", call("getRemoteControllerInfo")).body);
    const auto captured =
        QJsonDocument::fromJson(fixtureContents("tv-kdl32w706b/getRemoteControllerInfo.json"));
    EXPECT_EQ(info.object()["result"], captured.object()["result"]);
    EXPECT_EQ(info.object()["id"].toInt(), 5);

    const auto supported =
        QJsonDocument::fromJson(rest(device, "system", call("getSystemSupportedFunction")).body);
    EXPECT_EQ(supported.object()["result"].toArray()[0].toArray()[0].toObject()["value"].toString(),
              "02:00:00:00:00:2A");
    const auto system = QJsonDocument::fromJson(rest(device, "system", call("getSystemInformation")).body);
    EXPECT_EQ(system.object()["result"].toArray()[0].toObject()["macAddr"].toString(), "02:00:00:00:00:2A");
    EXPECT_EQ(system.object()["result"].toArray()[0].toObject()["model"].toString(), "KDL-32W706B");

    const auto unknown = QJsonDocument::fromJson(rest(device, "system", call("getNothing")).body);
    EXPECT_EQ(unknown.object()["error"].toArray()[0].toInt(), 12);
    EXPECT_EQ(rest(device, "system", "not json").status, 400);
    EXPECT_EQ(httpGet(device.restBaseUrl() + "/system").status, 405);
}

// The player registers by a GET on /register. Without credentials this answers 401 and shows the
// PIN, and a wrong PIN stays 401. The right PIN registers the name from the query and opens IRCC.
// After that, registering again needs no PIN.
TEST(SimTodaysPlayer, RegisterModeThreeWantsThePinShownOnScreen) {
    SimulatedDevice device(options(sim::DeviceKind::Bd2013));
    const QString reg = device.baseUrl() + "/register?name=Zappit_001a2b3c4d5e&registrationType=initial&"
                                           "deviceId=TVSideView%3A00-1a-2b-3c-4d-5e";
    EXPECT_EQ(sendIrcc(device, {}, kPlayerPlay).status, 403);
    EXPECT_EQ(httpGet(reg).status, 401);
    EXPECT_EQ(device.state().pinOnScreen, QString("0815"));
    EXPECT_EQ(httpGet(reg, {{"Authorization", "Basic OjEyMzQ="}}).status, 401);
    EXPECT_EQ(httpGet(reg, {{"Authorization", kBasic0815}}).status, 200);
    EXPECT_EQ(device.state().registeredClients, QStringList{"Zappit_001a2b3c4d5e"});
    EXPECT_EQ(sendIrcc(device, {}, kPlayerPlay).status, 200);
    EXPECT_EQ(httpGet(reg).status, 200) << "a paired client registers again without a PIN";
}

TEST(SimCommandLine, ReadsTheAuthorisationOptions) {
    // parse takes the whole argument list, program name first, and fills options from the flags
    // that follow.
    const auto line =
        sim::CommandLine::parse({"zappit-devicesim", "--kind", "tv2017", "--auth", "psk", "--psk", "k",
                                 "--pin", "0042", "--cookie-seconds", "60", "--mac", "02:00:00:00:00:01"});
    EXPECT_EQ(line.options.kind, sim::DeviceKind::Tv2017);
    EXPECT_EQ(line.options.auth, sim::AuthMode::Psk);
    EXPECT_EQ(line.options.psk, "k");
    EXPECT_EQ(line.options.pin, "0042");
    EXPECT_EQ(line.options.cookieSeconds, 60);
    EXPECT_EQ(line.options.macAddress, "02:00:00:00:00:01");
    // Without --auth, the auth option stays empty.
    EXPECT_FALSE(sim::CommandLine::parse({"zappit-devicesim", "--kind", "bd2013"}).options.auth);

    // Each set must throw runtime_error: an unknown auth mode, psk mode given on its own, a
    // five-digit PIN, a PIN with a letter, a short MAC, a cookie life of zero, and an unknown
    // kind.
    const QStringList bad[] = {
        {"--auth", "maybe"}, {"--auth", "psk"},         {"--pin", "12345"},   {"--pin", "12a4"},
        {"--mac", "0200"},   {"--cookie-seconds", "0"}, {"--kind", "tv2020"},
    };
    for (const auto& args : bad)
        EXPECT_THROW(sim::CommandLine::parse(QStringList{"zappit-devicesim"} + args), std::runtime_error)
            << args.join(' ').toStdString();
}

} // namespace
