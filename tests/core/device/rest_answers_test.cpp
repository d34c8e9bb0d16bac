// The REST requests this program makes and its readers of the devices' answers.
#include "core/device/device_credentials.h"
#include "core/device/device_session.h"
#include "support/fake_device_platform.h"
#include "core/device/rest_answers.h"
#include "core/device/rest_pairing.h"
#include "core/platform/error.h"
#include "core/platform/network/local_networks.h"
#include "support/fixtures.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace zappit {
namespace {

// The request is compared as compact JSON, so key order and layout must match. It holds method
// actRegister, id 1, version 1.0, and params with the client object plus a list with one WOL entry
// that repeats the client id and nickname with value yes.
TEST(RestAnswers, ActRegisterCarriesTheClientTwiceWithTheWakeOnLanLine) {
    EXPECT_EQ(
        RestAnswers::actRegisterRequest(QStringLiteral("TVSideView:00-1a-2b-3c-4d-5e"),
                                        QStringLiteral("Zappit_001a2b3c4d5e")),
        QJsonDocument::fromJson(
            R"({"method":"actRegister","params":[{"clientid":"TVSideView:00-1a-2b-3c-4d-5e",)"
            R"("nickname":"Zappit_001a2b3c4d5e"},[{"clientid":"TVSideView:00-1a-2b-3c-4d-5e",)"
            R"("nickname":"Zappit_001a2b3c4d5e","value":"yes","function":"WOL"}]],"id":1,"version":"1.0"})")
            .toJson(QJsonDocument::Compact));
}

TEST(RestAnswers, TheCapturedCommandListIsReadInOrder) {
    // A captured device answer: the second element of result lists 98 name and value pairs,
    // returned in their order.
    const auto commands = RestAnswers::remoteControllerInfo(
        test::fixtureContents(QStringLiteral("tv-kdl32w706b/getRemoteControllerInfo.json")));
    ASSERT_EQ(commands.size(), 98u);
    EXPECT_EQ(commands.front(),
              (RestCommand{QStringLiteral("PowerOff"), QStringLiteral("AAAAAQAAAAEAAAAvAw==")}));
    EXPECT_EQ(commands[9], (RestCommand{QStringLiteral("Up"), QStringLiteral("AAAAAQAAAAEAAAB0Aw==")}));
}

TEST(RestAnswers, AnswersOfAnotherShapeAreErrorsAndBadEntriesAreLeftOut) {
    // Each of these throws Error: empty input, a top-level array, a result with one element, a
    // result whose second element is not an array, an error member, and JSON cut short.
    for (const QByteArray& json :
         {QByteArray(""), QByteArray("[1,2]"), QByteArray("{\"result\":[{}]}"),
          QByteArray("{\"result\":[{},{}]}"), QByteArray("{\"error\":[403,\"Forbidden\"],\"id\":1}"),
          QByteArray("{\"result\":[{},[")})
        EXPECT_THROW(RestAnswers::remoteControllerInfo(json), Error) << json.toStdString();
    // Bad entries are skipped instead of failing the whole list: an empty name, an entry that is
    // not an object, or a value that is not a string. Only Up and Red remain.
    const auto kept = RestAnswers::remoteControllerInfo(
        R"({"result":[{},[{"name":"Up","value":"AAAA"},{"name":""},7,{"name":"Down","value":3},{"name":"Red","value":"BBBB"}]]})");
    EXPECT_EQ(kept, (std::vector<RestCommand>{{QStringLiteral("Up"), QStringLiteral("AAAA")},
                                              {QStringLiteral("Red"), QStringLiteral("BBBB")}}));
    // 1100 entries that are each valid exceed the count accepted, so the whole answer is an error.
    QByteArray tooLong = "{\"result\":[{},[";
    for (int i = 0; i < 1100; ++i)
        tooLong += "{\"name\":\"a\",\"value\":\"b\"},";
    tooLong.chop(1);
    EXPECT_THROW(RestAnswers::remoteControllerInfo(tooLong + "]]}"), Error);
}

TEST(RestAnswers, TheAuthCookieIsTakenWithItsEnd) {
    const QDateTime before = QDateTime::currentDateTimeUtc();
    // Only the auth cookie is taken, as its name=value pair without attributes. Its expiry is the
    // call time plus max-age in UTC, so the checks bracket it by times read before and after, with
    // a second of slack.
    const auto cookie =
        RestAnswers::authCookie({"other=1; path=/", "auth=7f3a9c; path=/sony/; max-age=1209600"});
    ASSERT_TRUE(cookie);
    EXPECT_EQ(cookie->value, QStringLiteral("auth=7f3a9c"));
    EXPECT_EQ(cookie->expiry.timeSpec(), Qt::UTC);
    EXPECT_GE(cookie->expiry, before.addSecs(1209600 - 1));
    EXPECT_LE(cookie->expiry, QDateTime::currentDateTimeUtc().addSecs(1209600 + 1));

    // No cookies, or an auth cookie with an empty value, give nothing. An auth cookie without
    // max-age is kept with an invalid expiry.
    EXPECT_FALSE(RestAnswers::authCookie({}));
    EXPECT_FALSE(RestAnswers::authCookie({"auth=; path=/sony/", "session=abc"}));
    const auto noEnd = RestAnswers::authCookie({"auth=abc"});
    ASSERT_TRUE(noEnd);
    EXPECT_FALSE(noEnd->expiry.isValid());
}

// The address entries of one pretend interface that is up.
QList<QNetworkAddressEntry> interfaceOn(const char* address, int prefix) {
    QNetworkAddressEntry entry;
    entry.setIp(QHostAddress(QString::fromLatin1(address)));
    entry.setPrefixLength(prefix);
    return {entry};
}

TEST(DeviceCredentials, GoOnlyToTheDevicesHostAndTheKeyWinsOverTheCookie) {
    const QString device = QStringLiteral("http://192.168.1.20:52323/dmr.xml");
    // With no interfaces, only the address's own form decides whether it is local.
    const auto local = [](const QHostAddress& address) { return LocalNetworks::contains(address, {}); };
    DeviceCredentials credentials;
    // With nothing held, no header is produced.
    EXPECT_TRUE(
        credentials.headersFor(QStringLiteral("http://192.168.1.20/sony/IRCC"), device, {}, local).isEmpty());
    // A held cookie goes to the description's host on any port. It goes to no other host, and not
    // to an empty URL or one without a host.
    credentials.cookie = QStringLiteral("auth=abc");
    const struct {
        const char* url;
        bool gets;
    } cases[] = {
        {"http://192.168.1.20/sony/IRCC", true},
        {"http://192.168.1.20:52323/x", true},
        {"http://192.168.1.21/sony/IRCC", false},
        {"http://192.168.1.200/sony", false},
        {"http://evil.example/sony/system", false},
        {"", false},
        {"/sony/IRCC", false},
    };
    for (const auto& c : cases) {
        const HttpHeaders headers = credentials.headersFor(QString::fromLatin1(c.url), device, {}, local);
        const HttpHeaders expected = c.gets ? HttpHeaders{{"Cookie", "auth=abc"}} : HttpHeaders{};
        EXPECT_EQ(headers, expected) << c.url;
    }
    // Without a description URL there is no host to match, so nothing goes out.
    EXPECT_TRUE(credentials.headersFor(QStringLiteral("http://192.168.1.20/sony/IRCC"), QString(), {}, local)
                    .isEmpty());
    // Once a PSK is held, the X-Auth-PSK header is sent instead of the cookie.
    credentials.psk = QStringLiteral("sesame");
    EXPECT_EQ(credentials.headersFor(QStringLiteral("http://192.168.1.20/sony/IRCC"), device, {}, local),
              (HttpHeaders{{"X-Auth-PSK", "sesame"}}));
}

// Which hosts are trusted with a credential: the description's own, and only on this computer's networks
// (by the address's form, or inside the subnet of an up interface) or as the user typed it.
TEST(DeviceCredentials, GoOnlyToAHostOnTheLocalNetworksOrTheOneTheUserTyped) {
    // This computer pretends to have an up interface on a public subnet, 203.0.113.0/24.
    const QList<QNetworkAddressEntry> interfaces = interfaceOn("203.0.113.5", 24);
    // Local means a private, loopback or link-local form, or an address inside the subnet of a
    // given interface.
    const auto local = [&](const QHostAddress& address) {
        return LocalNetworks::contains(address, interfaces);
    };
    // The rows cover both ends of a private block and the address just past it, link-local and
    // loopback in both IP versions, and IPv6 unique-local. An IPv4-mapped form is judged by its
    // IPv4 address. A typed description URL admits exactly its own host, and a host name qualifies
    // only when typed.
    const struct {
        const char* host; // of the description and of the request alike
        const char* typed;
        bool trusted;
    } cases[] = {
        {"192.168.1.20", "", true},
        {"10.200.0.9", "", true},
        {"172.16.5.5", "", true},
        {"172.31.255.1", "", true},
        {"172.32.0.1", "", false},
        {"169.254.10.10", "", true},
        {"127.0.0.1", "", true},
        {"[::1]", "", true},
        {"[fe80::1]", "", true},
        {"[fd12:3456::7]", "", true},
        {"[::ffff:192.168.1.5]", "", true},
        {"203.0.113.77", "", true}, // on the interface's subnet
        {"203.0.114.1", "", false},
        {"198.51.100.7", "", false},
        {"[2001:db8::7]", "", false},
        {"[::ffff:198.51.100.7]", "", false},
        {"198.51.100.7", "http://198.51.100.7:52323/dmr.xml", true},
        {"198.51.100.7", "http://198.51.100.8:52323/dmr.xml", false},
        {"bravia.home", "", false}, // a name is never looked up to decide
        {"bravia.home", "http://bravia.home:52323/dmr.xml", true},
    };
    DeviceCredentials credentials;
    credentials.cookie = QStringLiteral("auth=abc");
    // The description and the request share the host, so only locality and the typed URL decide,
    // and mayGoTo and headersFor must agree.
    for (const auto& c : cases) {
        const QString host = QString::fromLatin1(c.host);
        const QString deviceUrl = QStringLiteral("http://%1:52323/dmr.xml").arg(host);
        const QString url = QStringLiteral("http://%1/sony/IRCC").arg(host);
        const QString typed = QString::fromLatin1(c.typed);
        EXPECT_EQ(DeviceCredentials::mayGoTo(url, deviceUrl, typed, local), c.trusted)
            << c.host << " " << c.typed;
        EXPECT_EQ(credentials.headersFor(url, deviceUrl, typed, local).isEmpty(), !c.trusted) << c.host;
    }
    // The typed address makes its own host trusted, never another that the description names.
    EXPECT_FALSE(DeviceCredentials::mayGoTo(QStringLiteral("http://198.51.100.9/sony/accessControl"),
                                            QStringLiteral("http://198.51.100.7:52323/dmr.xml"),
                                            QStringLiteral("http://198.51.100.7:52323/dmr.xml"), local));
    // Without any interface, a public subnet is no longer local; a private one still is.
    EXPECT_FALSE(LocalNetworks::contains(QHostAddress(QStringLiteral("203.0.113.77")), {}));
    EXPECT_TRUE(LocalNetworks::contains(QHostAddress(QStringLiteral("192.168.7.7")), {}));
    // A null address is never local, even with interfaces present.
    EXPECT_FALSE(LocalNetworks::contains(QHostAddress(), interfaces));
}

// cookieLastsBeyond is false for an unknown expiry. It is true when the expiry falls after the
// given moment, as with 14 days against one day, and false when before it, as with 23 hours.
TEST(DeviceCredentials, ACookieLastsUntilItsEnd) {
    const QDateTime now(QDate(2026, 12, 13), QTime(4, 0), Qt::UTC);
    DeviceCredentials c;
    c.cookie = QStringLiteral("auth=abc");
    EXPECT_FALSE(c.cookieLastsBeyond(now)) << "an unknown end";
    c.cookieExpiry = now.addDays(14);
    EXPECT_TRUE(c.cookieLastsBeyond(now.addDays(1)));
    c.cookieExpiry = now.addSecs(23 * 3600);
    EXPECT_FALSE(c.cookieLastsBeyond(now.addDays(1)));
}

// The error member is read in two shapes: an array of code then message, or an object with code
// and message members. Any other error value gives code 0 and an empty message. No error member,
// empty input, non-JSON or a non-object gives none.
TEST(RestAnswers, TheErrorMemberIsReadInBothShapes) {
    const struct {
        const char* json;
        std::optional<int> code;
        const char* message;
    } cases[] = {
        {R"({"error":[40002,"Clients exceeded"],"id":1})", 40002, "Clients exceeded"},
        {R"({"error":{"code":3,"message":"Illegal Argument"},"id":1})", 3, "Illegal Argument"},
        {R"({"error":"odd"})", 0, ""},
        {R"({"result":[],"id":1})", std::nullopt, ""},
        {"", std::nullopt, ""},
        {"<html>OK</html>", std::nullopt, ""},
        {"[1]", std::nullopt, ""},
    };
    for (const auto& c : cases) {
        const std::optional<RestError> error = RestAnswers::error(c.json);
        ASSERT_EQ(error.has_value(), c.code.has_value()) << c.json;
        if (error) {
            EXPECT_EQ(error->code, *c.code) << c.json;
            EXPECT_EQ(error->message, QString::fromLatin1(c.message)) << c.json;
        }
    }
}

// actRegister's answers: HTTP 200 is read as JSON-RPC, and a held cookie is given up for nothing less
// than a new one.
TEST(RestPairing, AnErrorMemberFailsWithItsCodeAndA200WithoutACookieKeepsTheHeldOne) {
    // Each case answers the accessControl URL under the REST base with one set status, body and
    // cookies.
    const QString accessControl = QStringLiteral("http://127.0.0.1/sony/accessControl");
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const struct {
        const char* what;
        long status;
        QByteArray body;
        QList<QByteArray> setCookies;
        RestPairing::Result result;
        const char* cookieAfter;
        const char* failureHolds;
    } cases[] = {
        {"a new cookie",
         200,
         R"({"result":[],"id":1})",
         {"auth=new; max-age=1209600"},
         RestPairing::Result::Paired,
         "auth=new",
         ""},
        {"no cookie", 200, R"({"result":[],"id":1})", {}, RestPairing::Result::Paired, "auth=old", ""},
        {"no body, no cookie", 200, "", {}, RestPairing::Result::Paired, "auth=old", ""},
        {"an error and a cookie",
         200,
         R"({"error":[40002,"Clients exceeded"],"id":1})",
         {"auth=new"},
         RestPairing::Result::Failed,
         "auth=old",
         "40002"},
        {"an error object",
         200,
         R"({"error":{"code":3,"message":"Illegal Argument"}})",
         {},
         RestPairing::Result::Failed,
         "auth=old",
         "error 3 Illegal Argument"},
        {"HTTP 500", 500, "", {}, RestPairing::Result::Failed, "auth=old", "500"},
        {"a PIN wanted, nobody to ask", 401, "", {}, RestPairing::Result::NoPrompt, "auth=old", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing::FakeDevicePlatform platform;
        HttpResponse answer;
        answer.status = c.status;
        answer.body = c.body;
        answer.setCookies = c.setCookies;
        platform.answers[accessControl] = answer;
        DeviceSession session(platform);
        session.documentUrl = QStringLiteral("http://127.0.0.1:52323/dmr.xml");
        session.restBaseUrl = QStringLiteral("http://127.0.0.1/sony");
        // Held, but near its end: the start renews it.
        session.credentials.cookie = QStringLiteral("auth=old");
        session.credentials.cookieExpiry = now.addSecs(3600);
        RestPairing pairing(session);
        // pair gets no PIN prompt, so a 401 ends at NoPrompt with an empty failure text. An error
        // member fails even with HTTP 200 and keeps the old cookie despite a new one offered. A
        // 200 without a cookie pairs and keeps the old one.
        EXPECT_EQ(pairing.pair({}, now), c.result);
        EXPECT_EQ(session.credentials.cookie, QString::fromLatin1(c.cookieAfter));
        EXPECT_TRUE(pairing.failure().contains(QLatin1String(c.failureHolds)))
            << pairing.failure().toStdString();
        // failure is empty exactly when the row expects nothing in it.
        EXPECT_EQ(pairing.failure().isEmpty(), *c.failureHolds == 0) << pairing.failure().toStdString();
        // A renewal counts only with a new cookie.
        EXPECT_EQ(pairing.renew(), QLatin1String(c.cookieAfter) == QLatin1String("auth=new") &&
                                       c.result == RestPairing::Result::Paired);
    }
}

// A cookie is taken only from an answer of the device's own host: not from wherever a redirect led.
TEST(RestPairing, ACookieFromAnotherHostAfterARedirectIsNotKept) {
    // The answer's finalUrl names a host other than the one requested, as after a redirect, so its
    // Set-Cookie is ignored.
    testing::FakeDevicePlatform platform;
    HttpResponse answer;
    answer.status = 200;
    answer.body = R"({"result":[],"id":1})";
    answer.setCookies = {"auth=foreign; max-age=1209600"};
    answer.finalUrl = QStringLiteral("http://198.51.100.7/sony/accessControl");
    platform.answers[QStringLiteral("http://127.0.0.1/sony/accessControl")] = answer;
    DeviceSession session(platform);
    session.documentUrl = QStringLiteral("http://127.0.0.1:52323/dmr.xml");
    session.restBaseUrl = QStringLiteral("http://127.0.0.1/sony");
    session.credentials.cookie = QStringLiteral("auth=old");
    RestPairing pairing(session);
    // renew is false and the old cookie stays.
    EXPECT_FALSE(pairing.renew());
    EXPECT_EQ(session.credentials.cookie, QStringLiteral("auth=old"));
}

TEST(PinEntry, ThreeTriesAtMostAndTheBasicHeaderHasAnEmptyUser) {
    // The authorization for PIN 0815 is this fixed Basic header.
    EXPECT_EQ(pinAuthorization(QStringLiteral("0815")), QByteArray("Basic OjA4MTU="));
    // tryPins asks for a PIN, sends it and reads the status. A 200 accepts, a 401 asks again up to
    // three times and then rejects, and any other status fails at once.
    const struct {
        std::vector<long> statuses;
        PinOutcome outcome;
        int asked;
    } cases[] = {
        {{200}, PinOutcome::Accepted, 1},
        {{401, 200}, PinOutcome::Accepted, 2},
        {{401, 401, 401}, PinOutcome::Rejected, 3},
        {{403}, PinOutcome::Failed, 1},
    };
    for (const auto& c : cases) {
        int asked = 0;
        size_t sent = 0;
        // The send callback reads the row's statuses in order. at() would throw if more were sent
        // than the row lists.
        const auto outcome = tryPins(
            [&] {
                ++asked;
                return std::optional<QString>(QStringLiteral("1234"));
            },
            [&](const QByteArray& authorization) {
                EXPECT_EQ(authorization, QByteArray("Basic OjEyMzQ="));
                return c.statuses.at(sent++);
            });
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_EQ(asked, c.asked);
    }
    int attempts = 0;
    // An ask that gives no PIN cancels before anything is sent.
    EXPECT_EQ(tryPins([] { return std::optional<QString>(); },
                      [&](const QByteArray&) {
                          ++attempts;
                          return 200L;
                      }),
              PinOutcome::Cancelled);
    EXPECT_EQ(attempts, 0) << "Cancel sends nothing";
}

} // namespace
} // namespace zappit
