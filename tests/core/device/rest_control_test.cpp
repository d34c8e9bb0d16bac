// Power, inputs and apps: the REST requests, the readers of their answers (in the shapes TVs give), and
// the choices between REST, the codes a description lists and Wake-on-LAN.
#include "core/device/rest_control_answers.h"
#include "core/device/tv_control.h"

#include "support/fake_device_platform.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace zappit {
namespace {

using testing::FakeDevicePlatform;
using testing::FakeService;

// The shape of a KD-55XF8596's answer, with one label in Japanese and one in Cyrillic.
const QByteArray kInputs = R"({"result":[[
  {"uri":"extInput:hdmi?port=1","title":"HDMI 1","connection":true,"label":"","icon":"meta:hdmi","status":"true"},
  {"uri":"extInput:hdmi?port=2","title":"HDMI 2","connection":true,"label":"ゲーム","icon":"meta:game","status":"false"},
  {"uri":"extInput:hdmi?port=3","title":"HDMI 3","connection":false,"label":"Приставка","icon":"meta:hdmi"},
  {"title":"no uri"},
  {"uri":"extInput:cec?type=player&port=3","title":"Line\u0007one\nand two","label":""}
]],"id":105})";

// An app list in the same nested shape; the third entry has an empty title, so the reader must
// drop it.
const QByteArray kApps = R"({"result":[[
  {"title":"YouTube","uri":"com.sony.dtv.com.google.android.youtube.tv.ShellActivity","icon":"http://x/y.png"},
  {"title":"Кинопоиск","uri":"com.sony.dtv.ru.kinopoisk.tv.MainActivity","icon":""},
  {"title":"","uri":"com.sony.dtv.nameless"}
]],"id":60})";

// An input's name is its label, or its title when the label is empty. The bool is true only where
// status is the string "true", so HDMI 2 stays false although its connection is true. The entry
// without a uri is dropped, which leaves four of the five.
TEST(RestControlAnswers, InputsAreNamedByLabelElseTitleAndAppsByTitle) {
    const auto inputs = RestControlAnswers::inputs(200, kInputs);
    const std::vector<RestChoice> expected{
        {"HDMI 1", "HDMI 1", "extInput:hdmi?port=1", true},
        {QString::fromUtf8("ゲーム"), "HDMI 2", "extInput:hdmi?port=2", false},
        {QString::fromUtf8("Приставка"), "HDMI 3", "extInput:hdmi?port=3", false},
        // A device's text stays on one line of the menu.
        {"Line one and two", "Line one and two", "extInput:cec?type=player&port=3", false},
    };
    EXPECT_EQ(inputs, expected);

    const auto apps = RestControlAnswers::apps(200, kApps);
    // Of the three apps only two have titles, so index 1 is the second app in the answer.
    ASSERT_EQ(apps.size(), 2u) << "an app without a title cannot be shown";
    EXPECT_EQ(apps[1].name, QString::fromUtf8("Кинопоиск"));
    EXPECT_EQ(apps[1].uri, "com.sony.dtv.ru.kinopoisk.tv.MainActivity");
}

// Matching trims the wanted text and compares it with uri, name and title, ignoring case. "hdmi 2"
// reaches port 2 through its title even though its name is the Japanese label, and empty or
// unknown text finds nothing.
TEST(RestControlAnswers, FindTakesAUriOrANameOrTitleInAnyCase) {
    const auto inputs = RestControlAnswers::inputs(200, kInputs);
    const struct {
        const char* wanted;
        const char* uri; // empty: none
    } cases[] = {
        {"extInput:hdmi?port=2", "extInput:hdmi?port=2"},
        {"ПРИСТАВКА", "extInput:hdmi?port=3"},
        {"hdmi 2", "extInput:hdmi?port=2"},
        {" ゲーム ", "extInput:hdmi?port=2"},
        {"HDMI 9", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        const auto found = RestControlAnswers::find(inputs, QString::fromUtf8(c.wanted));
        EXPECT_EQ(found ? found->uri : QString(), QString::fromUtf8(c.uri)) << c.wanted;
    }
}

// done turns an error array into a RestCallError carrying its number and a sentence. HTTP 401 or
// 403 gives the pairing sentence even with an empty body. An unknown number keeps the device's own
// text as it came, markup included.
TEST(RestControlAnswers, ErrorsAreToldInWords) {
    const struct {
        long status;
        const char* body;
        int code;
        const char* words;
    } cases[] = {
        {200, R"({"error":[40005,"Display Is Turned off"],"id":1})", 40005,
         "The screen is off: turn it on first."},
        {200, R"({"error":[3,"Illegal Argument"],"id":1})", 3, "The device has no such input or app."},
        {200, R"({"error":[12,"No Such Method"],"id":1})", 12, "The device does not offer this."},
        {200, R"({"error":[15,"Unsupported Version"],"id":1})", 15, "The device does not offer this."},
        {200, R"({"error":[7,"Illegal State"],"id":1})", 7, "The device cannot do this now."},
        {403, R"({"error":[403,"Forbidden"],"id":1})", 403, "The device refused: pair with it again."},
        {401, "", 401, "The device refused: pair with it again."},
        {200, R"({"error":[41001,"<b>Odd</b>"],"id":1})", 41001,
         "The device answered with error 41001: <b>Odd</b>"},
    };
    for (const auto& c : cases) {
        try {
            RestControlAnswers::done(c.status, c.body);
            ADD_FAILURE() << "no error for " << c.body;
        } catch (const RestCallError& error) {
            EXPECT_EQ(error.code(), c.code) << c.body;
            EXPECT_EQ(error.text(), QString::fromUtf8(c.words)) << c.body;
        }
    }
}

TEST(RestControlAnswers, AnythingButTheShapeIsAnErrorNeverACrash) {
    // Builds kMaxChoices + 1 entries, one past the limit, so a list that is well shaped but too
    // long must also be refused.
    QByteArray tooMany = R"({"result":[[)";
    for (int i = 0; i <= RestControlAnswers::kMaxChoices; ++i)
        tooMany += QByteArray(i ? "," : "") + R"({"title":"a","uri":"b"})";
    tooMany += "]]}";
    // Each body breaks the expected result-array-of-array shape in one way: no JSON at all, a bare
    // array, an object or an empty array for result, an object in place of the inner array, or an
    // error that is not an array.
    const QByteArray bodies[] = {"",
                                 "<html>busy</html>",
                                 "[]",
                                 R"({"result":{}})",
                                 R"({"result":[{}]})",
                                 R"({"result":[]})",
                                 R"({"error":"x"})",
                                 tooMany};
    for (const QByteArray& body : bodies) {
        EXPECT_THROW(RestControlAnswers::inputs(200, body), Error) << body.left(40).constData();
        EXPECT_THROW(RestControlAnswers::powerStatus(200, body), Error) << body.left(40).constData();
    }
    // A status word the reader does not accept is an error; "standby" below comes back as written.
    EXPECT_THROW(RestControlAnswers::powerStatus(200, R"({"result":[{"status":"sleeping"}]})"), Error);
    // HTTP 500 fails even when the body holds a well-formed result.
    EXPECT_THROW(RestControlAnswers::done(500, R"({"result":[]})"), Error);
    EXPECT_EQ(RestControlAnswers::powerStatus(200, R"({"result":[{"status":"standby"}],"id":50})"),
              "standby");
}

TEST(RestControlAnswers, RequestsAreJsonRpcCallsWithTheirParameters) {
    // Parses each produced request back, so fields are compared as JSON values rather than as
    // bytes in some key order.
    const auto object = [](const QByteArray& json) { return QJsonDocument::fromJson(json).object(); };
    const QJsonObject on = object(RestControlAnswers::setPowerStatus(true));
    EXPECT_EQ(on["method"], "setPowerStatus");
    EXPECT_EQ(on["version"], "1.0");
    EXPECT_TRUE(on["id"].isDouble());
    // params is an array holding one object; setActiveApp adds an empty data field, and
    // getPowerStatus sends an empty array.
    EXPECT_EQ(on["params"], (QJsonArray{QJsonObject{{"status", true}}}));
    EXPECT_EQ(object(RestControlAnswers::setActiveApp("a.b"))["params"],
              (QJsonArray{QJsonObject{{"uri", "a.b"}, {"data", ""}}}));
    EXPECT_EQ(object(RestControlAnswers::setPlayContent("extInput:hdmi?port=2"))["params"],
              (QJsonArray{QJsonObject{{"uri", "extInput:hdmi?port=2"}}}));
    EXPECT_EQ(object(RestControlAnswers::getPowerStatus())["params"], QJsonArray());
}

// A TV answering POSTs from a table, or not at all.
class RestPlatform : public FakeDevicePlatform {
public:
    // Each POST is logged before the lookup, so a call that cannot connect still shows in posts. A
    // URL missing from answers throws, as an unreachable device would, and a listed URL always
    // answers with status 200.
    HttpResponse httpPost(const QString& url, const QByteArray& json, const HttpHeaders& headers) override {
        requests.push_back({url, headers});
        posts.append(QJsonDocument::fromJson(json).object()["method"].toString());
        if (!answers.contains(url))
            throw Error(QStringLiteral("Could not connect to ") + url);
        HttpResponse response;
        response.status = 200;
        response.body = answers.value(url);
        return response;
    }
    // Keyed by full URL, for example ".../sony/system" for the power calls.
    QMap<QString, QByteArray> answers;
    QStringList posts;
};

const QString kDescription = QStringLiteral("http://127.0.0.1:52323/dmr.xml");
// A description page that lists a toggle, an on code and an off code by command name; the tests
// treat these strings as opaque.
const QByteArray kListedCodes = R"(<?xml version="1.0"?>
<root xmlns="urn:schemas-upnp-org:device-1-0"><device>
<av:X_IRCCCodeList xmlns:av="urn:schemas-sony-com:av">
  <av:X_IRCCCode command="Power">AAAAAQAAAAEAAAAVAw==</av:X_IRCCCode>
  <av:X_IRCCCode command="Power ON">AAAAAQAAAAEAAAAuAw==</av:X_IRCCCode>
  <av:X_IRCCCode command="Power OFF">AAAAAQAAAAEAAAAvAw==</av:X_IRCCCode>
</av:X_IRCCCodeList></device></root>)";
const QByteArray kNoCodes = R"(<?xml version="1.0"?><root><device></device></root>)";

// A session wired to the fake platform, a fake IRCC service and the controller under test. Members
// are built in declaration order, so the session exists before tv takes it.
struct TvFixture {
    RestPlatform platform;
    DeviceSession session{platform};
    std::shared_ptr<FakeService> ircc = std::make_shared<FakeService>(DeviceSession::irccServiceId);
    TvControl tv{session};

    // Each fixture points the session at kDescription; whether that page answers depends on
    // platform.pages.
    TvFixture() {
        session.idleWake = std::chrono::seconds::zero();
        session.documentUrl = kDescription;
    }
    // Supplying the IRCC service is what counts as connected; the REST base URL is added only when
    // rest is true.
    void connect(bool rest) {
        session.irccService = ircc;
        if (rest)
            session.restBaseUrl = QStringLiteral("http://127.0.0.1:52323/sony");
    }
    // The first input argument of each IRCC invocation, which is the code sent, kept in order.
    QStringList sent() const {
        QStringList codes;
        for (const auto& invocation : ircc->invocations)
            codes << invocation.in.at(0).second;
        return codes;
    }
};

// Without an IRCC service the answer is Off, even when REST says active. Without REST it is
// Unknown. With REST, silence means Off and an error answer means Unknown.
TEST(TvControl, PowerStatusInEachCase) {
    const QString system = QStringLiteral("http://127.0.0.1:52323/sony/system");
    const struct {
        bool connected;
        bool rest;
        const char* answer; // nullptr: no answer
        TvControl::Power expected;
    } cases[] = {
        {false, true, R"({"result":[{"status":"active"}],"id":50})", TvControl::Power::Off},
        {true, false, nullptr, TvControl::Power::Unknown},
        {true, true, nullptr, TvControl::Power::Off},
        {true, true, R"({"result":[{"status":"active"}],"id":50})", TvControl::Power::Active},
        {true, true, R"({"result":[{"status":"standby"}],"id":50})", TvControl::Power::Standby},
        {true, true, R"({"error":[12,"No Such Method"],"id":50})", TvControl::Power::Unknown},
    };
    for (const auto& c : cases) {
        TvFixture tv;
        if (c.connected)
            tv.connect(c.rest);
        else
            tv.session.restBaseUrl = QStringLiteral("http://127.0.0.1:52323/sony");
        if (c.answer)
            tv.platform.answers[system] = c.answer;
        EXPECT_EQ(TvControl::word(tv.tv.powerStatus()), TvControl::word(c.expected)) << c.answer;
    }
}

TEST(TvControl, PowerOverRestFallsBackToWakeOnLanOnlyWhenTheDeviceIsSilent) {
    TvFixture tv;
    tv.connect(true);
    // The system URL has no answer yet, so the request fails and the caller must wake the device
    // instead.
    EXPECT_EQ(tv.tv.powerOn(), TvControl::PowerOn::NeedsWake) << "no HTTP answer";
    // An empty result counts as success for a setter.
    tv.platform.answers["http://127.0.0.1:52323/sony/system"] = R"({"result":[],"id":55})";
    EXPECT_EQ(tv.tv.powerOn(), TvControl::PowerOn::Done);
    // While REST is available, the IRCC code given to powerOff goes unused.
    EXPECT_NO_THROW(tv.tv.powerOff("AAAAAQAAAAEAAAAVAw=="));
    // There are three posts because the failed first powerOn is logged too.
    EXPECT_EQ(tv.platform.posts, (QStringList{"setPowerStatus", "setPowerStatus", "setPowerStatus"}));
    EXPECT_TRUE(tv.sent().isEmpty()) << "no IRCC code for a device with REST";

    // A device that answers with an error was reached, so this throws rather than falling back to
    // Wake-on-LAN.
    tv.platform.answers["http://127.0.0.1:52323/sony/system"] = R"({"error":[403,"Forbidden"],"id":55})";
    EXPECT_THROW(tv.tv.powerOn(), RestCallError) << "a refusal is no success";
}

// The four blocks cover listed codes, no codes, a silent description page and no connection.
TEST(TvControl, PowerWithoutRestUsesTheListedCodesAndNeverABlindToggle) {
    const QString toggle = QStringLiteral("AAAAAQAAAAEAAAAVAw==");
    {
        TvFixture tv;
        tv.connect(false);
        tv.platform.pages[kDescription] = kListedCodes;
        EXPECT_EQ(tv.tv.powerOn(), TvControl::PowerOn::Done);
        tv.tv.powerOff(toggle);
        // The listed Power ON and Power OFF codes go out, not the toggle passed to powerOff.
        EXPECT_EQ(tv.sent(), (QStringList{"AAAAAQAAAAEAAAAuAw==", "AAAAAQAAAAEAAAAvAw=="}));
    }
    {
        TvFixture tv;
        tv.connect(false);
        tv.platform.pages[kDescription] = kNoCodes;
        EXPECT_EQ(tv.tv.powerOn(), TvControl::PowerOn::NeedsWake) << "no Power ON code: Wake-on-LAN";
        // The toggle is sent only because the description page answered, which shows the device is
        // on.
        tv.tv.powerOff(toggle);
        EXPECT_EQ(tv.sent(), QStringList{toggle}) << "on, as it answers: the toggle switches it off";
    }
    {
        TvFixture tv;
        tv.connect(false);
        // No page is set in platform.pages, so the device is not known to be on and no toggle is
        // risked.
        EXPECT_THROW(tv.tv.powerOff(toggle), Error) << "silent: not known to be on";
        EXPECT_TRUE(tv.sent().isEmpty());
    }
    {
        TvFixture tv;
        EXPECT_EQ(tv.tv.powerOn(), TvControl::PowerOn::NeedsWake) << "not connected";
        EXPECT_THROW(tv.tv.powerOff(toggle), Error);
    }
}

TEST(TvControl, InputsAndAppsAreChosenByNameOrUriAndRefusedInWords) {
    TvFixture tv;
    tv.connect(true);
    const QString av = QStringLiteral("http://127.0.0.1:52323/sony/avContent");
    const QString apps = QStringLiteral("http://127.0.0.1:52323/sony/appControl");
    tv.platform.answers[av] = kInputs;
    tv.platform.answers[apps] = kApps;
    EXPECT_EQ(tv.tv.inputs().size(), 4u);
    tv.platform.posts.clear();
    // A uri that no listed input has is still sent directly, without fetching the list first.
    tv.platform.answers[av] = R"({"result":[],"id":101})";
    tv.tv.setInput("extInput:hdmi?port=4");
    EXPECT_EQ(tv.platform.posts, QStringList{"setPlayContent"}) << "a URI goes as it stands";

    tv.platform.answers[apps] = kApps;
    tv.platform.posts.clear();
    // A name, unlike a uri, is looked up in the fetched list; a miss throws before setActiveApp is
    // posted.
    EXPECT_THROW(tv.tv.launchApp("Netflix"), RestCallError);
    EXPECT_EQ(tv.platform.posts, QStringList{"getApplicationList"}) << "an unknown name is not sent";

    tv.platform.answers[av] = R"({"error":[40005,"Display Is Turned off"],"id":105})";
    try {
        tv.tv.inputs();
        ADD_FAILURE() << "no error";
    } catch (const RestCallError& error) {
        EXPECT_EQ(error.text(), "The screen is off: turn it on first.");
    }

    // Without a REST base URL, apps() throws RestCallError and posts nothing.
    TvFixture old;
    old.connect(false);
    EXPECT_THROW(old.tv.apps(), RestCallError) << "no REST service";
    EXPECT_TRUE(old.platform.posts.isEmpty());
}

} // namespace
} // namespace zappit
