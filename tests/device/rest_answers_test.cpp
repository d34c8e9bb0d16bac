// The REST requests this program makes and its readers of the devices' answers.
#include "device/device_credentials.h"
#include "device/rest_answers.h"
#include "device/rest_pairing.h"
#include "platform/error.h"
#include "support/fixtures.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace zappit {
namespace {

TEST(RestAnswers, ActRegisterCarriesTheClientTwiceWithTheWakeOnLanLine) {
    // Both sides go through compact JSON, so spacing does not matter. The client appears twice:
    // once alone, then again with value "yes" for the WOL function.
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
    const auto commands = RestAnswers::remoteControllerInfo(
        test::fixtureContents(QStringLiteral("tv-kdl32w706b/getRemoteControllerInfo.json")));
    // The captured answer has 98 entries; the first and tenth are checked to show their order is
    // kept.
    ASSERT_EQ(commands.size(), 98u);
    EXPECT_EQ(commands.front(),
              (RestCommand{QStringLiteral("PowerOff"), QStringLiteral("AAAAAQAAAAEAAAAvAw==")}));
    EXPECT_EQ(commands[9], (RestCommand{QStringLiteral("Up"), QStringLiteral("AAAAAQAAAAEAAAB0Aw==")}));
}

TEST(RestAnswers, AnswersOfAnotherShapeAreErrorsAndBadEntriesAreLeftOut) {
    // An empty body, a non-object, a result with too few elements, an error answer and truncated
    // JSON all throw Error.
    for (const QByteArray& json :
         {QByteArray(""), QByteArray("[1,2]"), QByteArray("{\"result\":[{}]}"),
          QByteArray("{\"result\":[{},{}]}"), QByteArray("{\"error\":[403,\"Forbidden\"],\"id\":1}"),
          QByteArray("{\"result\":[{},[")})
        EXPECT_THROW(RestAnswers::remoteControllerInfo(json), Error) << json.toStdString();
    // Entries without a non-empty string name and a string value are left out: an empty name, a
    // bare number and a numeric value. The valid ones keep their order.
    const auto kept = RestAnswers::remoteControllerInfo(
        R"({"result":[{},[{"name":"Up","value":"AAAA"},{"name":""},7,{"name":"Down","value":3},{"name":"Red","value":"BBBB"}]]})");
    EXPECT_EQ(kept, (std::vector<RestCommand>{{QStringLiteral("Up"), QStringLiteral("AAAA")},
                                              {QStringLiteral("Red"), QStringLiteral("BBBB")}}));
    // 1100 entries throw, so the reader stops at a limit somewhere between 98 and 1100 entries.
    QByteArray tooLong = "{\"result\":[{},[";
    for (int i = 0; i < 1100; ++i)
        tooLong += "{\"name\":\"a\",\"value\":\"b\"},";
    tooLong.chop(1);
    EXPECT_THROW(RestAnswers::remoteControllerInfo(tooLong + "]]}"), Error);
}

TEST(RestAnswers, TheAuthCookieIsTakenWithItsEnd) {
    const QDateTime before = QDateTime::currentDateTimeUtc();
    const auto cookie =
        RestAnswers::authCookie({"other=1; path=/", "auth=7f3a9c; path=/sony/; max-age=1209600"});
    ASSERT_TRUE(cookie);
    EXPECT_EQ(cookie->value, QStringLiteral("auth=7f3a9c"));
    EXPECT_EQ(cookie->expiry.timeSpec(), Qt::UTC);
    EXPECT_GE(cookie->expiry, before.addSecs(1209600 - 1));
    EXPECT_LE(cookie->expiry, QDateTime::currentDateTimeUtc().addSecs(1209600 + 1));

    EXPECT_FALSE(RestAnswers::authCookie({}));
    // An auth cookie with an empty value is not taken.
    EXPECT_FALSE(RestAnswers::authCookie({"auth=; path=/sony/", "session=abc"}));
    // Without max-age the cookie is kept, but its expiry is invalid.
    const auto noEnd = RestAnswers::authCookie({"auth=abc"});
    ASSERT_TRUE(noEnd);
    EXPECT_FALSE(noEnd->expiry.isValid());
}

TEST(DeviceCredentials, GoOnlyToTheDevicesHostAndTheKeyWinsOverTheCookie) {
    const QString device = QStringLiteral("http://192.168.1.20:52323/dmr.xml");
    DeviceCredentials credentials;
    // With no cookie and no key, no headers are given.
    EXPECT_TRUE(credentials.headersFor(QStringLiteral("http://192.168.1.20/sony/IRCC"), device).isEmpty());
    credentials.cookie = QStringLiteral("auth=abc");
    // The cookie goes only to URLs whose host is the device description's host, on any port.
    // Another host, one that merely starts with the same text, an empty URL and a relative URL get
    // nothing.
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
        const HttpHeaders headers = credentials.headersFor(QString::fromLatin1(c.url), device);
        const HttpHeaders expected = c.gets ? HttpHeaders{{"Cookie", "auth=abc"}} : HttpHeaders{};
        EXPECT_EQ(headers, expected) << c.url;
    }
    // An empty device URL matches no host, so nothing is sent.
    EXPECT_TRUE(credentials.headersFor(QStringLiteral("http://192.168.1.20/sony/IRCC"), QString()).isEmpty());
    credentials.psk = QStringLiteral("sesame");
    // With a key set, only X-Auth-PSK is sent and the cookie is dropped.
    EXPECT_EQ(credentials.headersFor(QStringLiteral("http://192.168.1.20/sony/IRCC"), device),
              (HttpHeaders{{"X-Auth-PSK", "sesame"}}));
}

TEST(DeviceCredentials, ACookieLastsUntilItsEnd) {
    const QDateTime now(QDate(2026, 12, 13), QTime(4, 0), Qt::UTC);
    DeviceCredentials c;
    c.cookie = QStringLiteral("auth=abc");
    // An invalid expiry never counts as lasting.
    EXPECT_FALSE(c.cookieLastsBeyond(now)) << "an unknown end";
    c.cookieExpiry = now.addDays(14);
    EXPECT_TRUE(c.cookieLastsBeyond(now.addDays(1)));
    // 23 hours is short of the one day asked about, while 14 days is beyond it.
    c.cookieExpiry = now.addSecs(23 * 3600);
    EXPECT_FALSE(c.cookieLastsBeyond(now.addDays(1)));
}

TEST(PinEntry, ThreeTriesAtMostAndTheBasicHeaderHasAnEmptyUser) {
    // The expected header is fixed for this PIN.
    EXPECT_EQ(pinAuthorization(QStringLiteral("0815")), QByteArray("Basic OjA4MTU="));
    // Statuses are returned in order. 200 is accepted at the first ask, 401 asks again, three 401s
    // end as Rejected after three asks, and any other status fails at once.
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
        const auto outcome = tryPins(
            [&] {
                ++asked;
                return std::optional<QString>(QStringLiteral("1234"));
            },
            [&](const QByteArray& authorization) {
                // Each try sends the header built from the PIN just asked for.
                EXPECT_EQ(authorization, QByteArray("Basic OjEyMzQ="));
                return c.statuses.at(sent++);
            });
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_EQ(asked, c.asked);
    }
    int attempts = 0;
    // An empty optional means the user cancelled, and nothing is sent.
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
