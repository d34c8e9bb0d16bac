/*
 * Tests two exchanges with a simulated or faked device: reading and sending the text of the
 * device's open text field, and fetching the command list or description document for display.
 * Text fetch tries a path form first and falls back to an action form. Each form is made unique
 * with a number from CacheBustingNumbers. Send tries both forms unless the first gets no answer,
 * and the outcome is chosen from the two answers. SimSession ties a SimulatedDevice to a
 * DeviceSession, so requests can be read back per action with their paths, queries, headers and
 * times. FakeDevicePlatform, SendTextPlatform and CannedAnswerPlatform answer from set pages or
 * statuses instead.
 */
#include "core/device/cache_busting_numbers.h"
#include "core/device/device_document_fetch.h"
#include "core/device/device_text_exchange.h"

#include "support/fake_device_platform.h"
#include "support/sim_session.h"

#include <QSet>
#include <QUrl>

#include <gtest/gtest.h>

namespace zappit {
namespace {

using sim::DeviceKind;
using sim::LoggedRequest;
using sim::SimulatorFault;
using test::requestsFor;
using test::SimSession;
using test::SimulatedDevice;

// Two fresh generators must give the same sequence, starting at 0. Every value stays below 999,
// and across 5000 draws more than 900 distinct values appear.
TEST(CacheBustingNumbers, FixedSequenceFromZeroWithinRange) {
    CacheBustingNumbers numbers;
    CacheBustingNumbers again;
    QSet<quint32> seen;
    EXPECT_EQ(numbers.next(), 0u);
    // Skips the 0 that numbers already took above, so both generators stand at the same step for
    // the paired comparisons in the loop.
    again.next();
    for (int i = 0; i < 5000; ++i) {
        const quint32 n = numbers.next();
        ASSERT_LT(n, 999u);
        ASSERT_EQ(n, again.next());
        seen.insert(n);
    }
    // Spread over the range, not stuck on a few values.
    EXPECT_GT(seen.size(), 900);
}

// Fixture: a simulated TV and a session bound to it. Each test gets a fresh pair, so requests
// logged by other tests are not counted.
class TextExchangeTest : public ::testing::Test {
protected:
    SimulatedDevice device{DeviceKind::Tv};
    SimSession sim{device};
};

// With an open field holding text, the path form answers and the action form is never asked. That
// gives exactly one getText request, numbered with the first value of the sequence, 0.
TEST_F(TextExchangeTest, FetchReadsTheFieldWithThePathFormOnly) {
    device.setTextField(QStringLiteral("abc"));
    DeviceTextExchange exchange(sim.session);
    EXPECT_EQ(exchange.fetch(), QStringLiteral("abc"));
    const auto requests = requestsFor(device, QStringLiteral("getText"));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, QStringLiteral("/cers/api/getText"));
    EXPECT_EQ(requests[0].query, QStringLiteral("text=0"));
    // Each request carries the session's client id and client name in the two X-CERS headers.
    EXPECT_EQ(requests[0].header(QStringLiteral("X-CERS-DEVICE-ID")), sim.session.clientId);
    EXPECT_EQ(requests[0].header(QStringLiteral("X-CERS-DEVICE-INFO")), sim.session.clientName);
}

TEST_F(TextExchangeTest, FetchFallsBackToTheActionFormAndGivesNothingWhenNeitherHasText) {
    struct Case {
        const char* what;
        std::optional<QString> field;
        bool malformed;
    };
    const Case cases[] = {
        {"non-XML answers", QStringLiteral("abc"), true},
        {"empty text element", QString(), false},
        {"no field open (406)", std::nullopt, false},
    };
    // The same device is reused across cases, so its request log is cleared and its field and
    // faults are set again before each one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        device.clearRequests();
        device.setTextField(c.field);
        // MalformedXml makes the device answer non-XML, so neither form yields text even though
        // the field holds some.
        device.setFaults(c.malformed ? sim::SimulatorFaults{SimulatorFault::MalformedXml}
                                     : sim::SimulatorFaults{});
        DeviceTextExchange exchange(sim.session);
        EXPECT_EQ(exchange.fetch(), std::nullopt);
        const auto requests = requestsFor(device, QStringLiteral("getText"));
        // There are two getText requests: the path form numbered 0, then the action form numbered
        // with the sequence's second value, 31.
        ASSERT_EQ(requests.size(), 2u);
        EXPECT_EQ(requests[0].path, QStringLiteral("/cers/api/getText"));
        EXPECT_EQ(requests[0].query, QStringLiteral("text=0"));
        // The action form has no "?": its whole query travels in the path.
        EXPECT_EQ(requests[1].path, QStringLiteral("/cers/api/action=getText&text=31"));
        EXPECT_EQ(requests[1].header(QStringLiteral("X-CERS-DEVICE-ID")), sim.session.clientId);
    }
}

// Uses FakeDevicePlatform, whose pages map whole URLs to bodies. The two URLs are built from a
// fresh CacheBustingNumbers, matching the numbers a new exchange uses in the same order.
TEST(TextExchange, ActionFormTextIsTakenWhenThePathFormAnswersAnErrorPage) {
    testing::FakeDevicePlatform platform;
    DeviceSession session(platform);
    session.baseUrl = QStringLiteral("http://127.0.0.1:9/sony");
    CacheBustingNumbers numbers;
    const quint32 first = numbers.next();
    const quint32 second = numbers.next();
    // An HTML page where XML is expected counts as no text, so the exchange moves on to the action
    // form.
    platform.pages[session.baseUrl + "/getText?text=" + QString::number(first)] = "<html>busy</html>";
    platform.pages[session.baseUrl + "/action=getText&text=" + QString::number(second)] =
        "<?xml version=\"1.0\"?><text>from the action form</text>";
    DeviceTextExchange exchange(session);
    EXPECT_EQ(exchange.fetch(), QStringLiteral("from the action form"));
    // Each form was requested once, and the action form's text is returned.
    EXPECT_EQ(platform.requests.size(), 2u);
}

// The session has no base URL, so requests are logged as bare paths and nothing answers them.
TEST(TextExchange, NoDeviceMeansNoTextAndNoSend) {
    testing::FakeDevicePlatform platform;
    DeviceSession session(platform);
    int pauses = 0;
    // The second argument is called for the pause between the two send forms. Neither the fetch
    // fallback nor the unanswered send pauses, so the counter stays 0.
    DeviceTextExchange exchange(session, [&](int) { ++pauses; });
    EXPECT_EQ(exchange.fetch(), std::nullopt);
    EXPECT_EQ(exchange.send(QStringLiteral("abc")).outcome, DeviceTextExchange::SendOutcome::NoAnswer);
    // The first send failed, so the second form was never tried.
    EXPECT_EQ(platform.requestedUrls(),
              (QStringList{"/getText?text=0", "/action=getText&text=31", "/sendText?text=abc"}));
    EXPECT_EQ(pauses, 0);
}

// Each text is sent in both forms with the same encoding. A space becomes '+', '&' and '+' are
// percent-encoded, and non-ASCII characters become their UTF-8 bytes, e.g. é as C3 A9. An empty
// text still goes out as an empty value and is taken.
TEST_F(TextExchangeTest, SendPutsTheWholeTextInBothFormsAsUtf8) {
    struct Case {
        QString text;
        QString encoded;
    };
    const Case cases[] = {
        {QStringLiteral("a b"), QStringLiteral("a+b")},
        {QStringLiteral("Tom & Jerry+1"), QStringLiteral("Tom+%26+Jerry%2B1")},
        {QStringLiteral("caf\u00e9"), QStringLiteral("caf%C3%A9")},
        // Outside the 16-bit range: one four-byte character, not two encoded halves.
        {QStringLiteral("hi \U0001F600"), QStringLiteral("hi+%F0%9F%98%80")},
        {QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        device.clearRequests();
        // An open field is needed for the device to take the text, and each send overwrites the
        // value 'old'.
        device.setTextField(QStringLiteral("old"));
        DeviceTextExchange exchange(sim.session);
        EXPECT_EQ(exchange.send(c.text).outcome, DeviceTextExchange::SendOutcome::Taken);
        const auto requests = requestsFor(device, QStringLiteral("sendText"));
        ASSERT_EQ(requests.size(), 2u);
        EXPECT_EQ(requests[0].path, QStringLiteral("/cers/api/sendText"));
        EXPECT_EQ(requests[0].query, QStringLiteral("text=") + c.encoded);
        // Unlike getText's action form, sendText's action form keeps a '?' after the API root, so
        // its fields arrive as a query.
        EXPECT_EQ(requests[1].path, QStringLiteral("/cers/api/"));
        EXPECT_EQ(requests[1].query, QStringLiteral("action=sendText&text=") + c.encoded);
        for (const LoggedRequest& request : requests) {
            EXPECT_EQ(request.header(QStringLiteral("X-CERS-DEVICE-ID")), sim.session.clientId);
            EXPECT_EQ(request.header(QStringLiteral("X-CERS-DEVICE-INFO")), sim.session.clientName);
        }
        // The two logged request times are at least the send pause apart, less one millisecond.
        EXPECT_GE(requests[1].timeMs - requests[0].timeMs, DeviceTextExchange::pauseBetweenSendsMs - 1);
        // The device decoded what it received back into the very text.
        EXPECT_EQ(device.state().textField, c.text);
    }
}

TEST_F(TextExchangeTest, AnErrorStatusStillSendsBothFormsAndIsToldAsTheFieldClosed) {
    device.setTextField(std::nullopt); // the device answers 406
    DeviceTextExchange exchange(sim.session);
    // Both forms are tried even after the first status says the field is closed. describe turns
    // the outcome into the sentence compared below.
    const DeviceTextExchange::SendResult sent = exchange.send(QStringLiteral("x"));
    EXPECT_EQ(sent.outcome, DeviceTextExchange::SendOutcome::FieldClosed);
    EXPECT_EQ(DeviceTextExchange::describe(sent),
              "The device has no text field open; the text was not sent.");
    EXPECT_EQ(requestsFor(device, QStringLiteral("sendText")).size(), 2u);
}

// Each fetch gives two lines: a header naming the fetched URL, then the document starting at its
// root element.
TEST(DeviceDocumentFetch, ShowsTheHeaderAndTheRootElementOfEitherDocument) {
    SimulatedDevice device(DeviceKind::Bd);
    SimSession sim(device);
    // The command list is read from getRemoteCommandList under the base URL, the device document
    // from the description URL.
    const QStringList list = DeviceDocumentFetch::fetch(ViewerMode::CommandList, sim.session);
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0], "-- " + device.baseUrl() + "/getRemoteCommandList --");
    EXPECT_TRUE(list[1].startsWith(QStringLiteral("<remoteCommandList"))) << list[1].left(80).toStdString();
    EXPECT_TRUE(list[1].contains(QStringLiteral("name=\"Confirm\"")));

    const QStringList doc = DeviceDocumentFetch::fetch(ViewerMode::DeviceDocument, sim.session);
    ASSERT_EQ(doc.size(), 2);
    EXPECT_EQ(doc[0], "-- " + device.descriptionUrl() + " --");
    EXPECT_TRUE(doc[1].startsWith(QStringLiteral("<root"))) << doc[1].left(80).toStdString();
    EXPECT_TRUE(doc[1].contains(device.udn()));
    // Both requests say who asks. Control points of tests running beside this one may fetch the
    // description too, without saying so; they are not counted.
    const auto fromUs = [&](const QString& action) {
        int count = 0;
        for (const LoggedRequest& request : requestsFor(device, action))
            count += request.header(QStringLiteral("X-CERS-DEVICE-ID")) == sim.session.clientId;
        return count;
    };
    EXPECT_EQ(fromUs(QStringLiteral("getRemoteCommandList")), 1);
    // The description request is found by its URL path, used as the action key.
    EXPECT_EQ(fromUs(QUrl(device.descriptionUrl()).path()), 1);
}

// With MalformedXml the command list is fetched but its body is dropped, leaving only the header.
// A session with no device fetches nothing and gives an empty list in both modes.
TEST(DeviceDocumentFetch, NonXmlGivesOnlyTheHeaderAndNoDeviceGivesNothing) {
    SimulatedDevice device(DeviceKind::Tv, {SimulatorFault::MalformedXml});
    SimSession sim(device);
    EXPECT_EQ(DeviceDocumentFetch::fetch(ViewerMode::CommandList, sim.session),
              QStringList{"-- " + device.baseUrl() + "/getRemoteCommandList --"});

    testing::FakeDevicePlatform platform;
    DeviceSession none(platform);
    EXPECT_TRUE(DeviceDocumentFetch::fetch(ViewerMode::CommandList, none).isEmpty());
    EXPECT_TRUE(DeviceDocumentFetch::fetch(ViewerMode::DeviceDocument, none).isEmpty());
}

// A device that answers each form of sendText with a status of its own; -1: no answer at all.
class SendTextPlatform : public testing::FakeDevicePlatform {
public:
    // Logs each request, then picks the status by form: a URL containing '?action=' is sendText's
    // action form, any other URL the path form. A negative status throws Error as a failed
    // connection; otherwise an empty-bodied response with that status is returned.
    HttpResponse httpGet(const QString& url, const HttpHeaders& headers) override {
        requests.push_back({url, headers});
        const long status = url.contains(QStringLiteral("?action=")) ? actionStatus : pathStatus;
        if (status < 0)
            throw Error(QStringLiteral("Could not connect to ") + url);
        HttpResponse response;
        response.status = status;
        return response;
    }
    long pathStatus = 200;
    long actionStatus = 200;
};

// Rules traced through the rows: a 2xx from either form means Taken. Otherwise a 406 from either
// means FieldClosed. Otherwise the outcome is Refused, here telling the action form's status, e.g.
// 404 then 500 gives 500. An unanswered path form ends at NoAnswer after one request, while an
// unanswered action form after a 200 is still Taken.
TEST(TextExchange, TheTextIsTakenWhenEitherFormIsAnsweredWith2xxAndEveryOtherEndIsTold) {
    using O = DeviceTextExchange::SendOutcome;
    const struct {
        long path;
        long action;
        O outcome;
        qsizetype requests;
        const char* told;
    } cases[] = {
        {200, 200, O::Taken, 2, ""},
        {404, 200, O::Taken, 2, ""},
        {200, 404, O::Taken, 2, ""},
        {200, -1, O::Taken, 2, ""},
        {406, 406, O::FieldClosed, 2, "The device has no text field open; the text was not sent."},
        {404, 406, O::FieldClosed, 2, "The device has no text field open; the text was not sent."},
        {403, 403, O::Refused, 2, "The device refused the text (HTTP status 403)."},
        {404, 500, O::Refused, 2, "The device refused the text (HTTP status 500)."},
        {404, 404, O::Refused, 2, "The device refused the text (HTTP status 404)."},
        {-1, 200, O::NoAnswer, 1, "The device did not answer; the text was not sent."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("path %1, action %2").arg(c.path).arg(c.action).toStdString());
        SendTextPlatform platform;
        platform.pathStatus = c.path;
        platform.actionStatus = c.action;
        DeviceSession session(platform);
        session.baseUrl = QStringLiteral("http://127.0.0.1:9/sony");
        // A pause that does nothing keeps the table quick.
        DeviceTextExchange exchange(session, [](int) {});
        const DeviceTextExchange::SendResult sent = exchange.send(QStringLiteral("x"));
        EXPECT_EQ(sent.outcome, c.outcome);
        EXPECT_EQ(DeviceTextExchange::describe(sent), QString::fromUtf8(c.told));
        EXPECT_EQ(qsizetype(platform.requests.size()), c.requests);
    }
}

// CannedAnswerPlatform gives every request the same status and body. A non-2xx answer adds a
// status line under the header. Its body follows only when it parses: an empty body or an HTML
// page adds nothing, a fault's XML is kept, and a REST JSON body is re-indented with four spaces.
TEST(DeviceDocumentFetch, AnAnswerOtherThan2xxShowsItsStatusUnderTheHeader) {
    const QString header = QStringLiteral("-- http://127.0.0.1:9/sony/getRemoteCommandList --");
    const QString restHeader = QStringLiteral("-- http://127.0.0.1:9/rest/system --");
    const struct {
        const char* what;
        bool rest;
        long status;
        QByteArray body;
        QStringList lines;
    } cases[] = {
        {"200 list",
         false,
         200,
         "<remoteCommandList>none</remoteCommandList>",
         {header, "<remoteCommandList>none</remoteCommandList>"}},
        {"403 without a body", false, 403, "", {header, "-- the device answered with HTTP status 403 --"}},
        {"404 HTML page that is not XML",
         false,
         404,
         "<html><p>Not Found<br></html>",
         {header, "-- the device answered with HTTP status 404 --"}},
        {"500 SOAP fault",
         false,
         500,
         "<fault>busy</fault>",
         {header, "-- the device answered with HTTP status 500 --", "<fault>busy</fault>"}},
        {"REST 401",
         true,
         401,
         R"({"error":[401,"Unauthorized"]})",
         {restHeader, "-- the device answered with HTTP status 401 --",
          "{\n    \"error\": [\n        401,\n        \"Unauthorized\"\n    ]\n}"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing::CannedAnswerPlatform platform;
        platform.answer.status = c.status;
        platform.answer.body = c.body;
        DeviceSession session(platform);
        // With only the REST base set, the command list is fetched from its system endpoint
        // instead of getRemoteCommandList.
        if (c.rest)
            session.restBaseUrl = QStringLiteral("http://127.0.0.1:9/rest");
        else
            session.baseUrl = QStringLiteral("http://127.0.0.1:9/sony");
        // The lines are joined with '|' so that a mismatch prints as one readable string.
        EXPECT_EQ(DeviceDocumentFetch::fetch(ViewerMode::CommandList, session).join(u'|').toStdString(),
                  c.lines.join(u'|').toStdString());
    }
}

} // namespace
} // namespace zappit
