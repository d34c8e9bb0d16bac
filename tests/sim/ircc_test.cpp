// X_SendIRCC, checked as strictly as the devices check it.
#include "sim_client.h"
#include "support/fixtures.h"
#include "support/sim_device.h"

#include <gtest/gtest.h>

using namespace zappit;
using namespace zappit::test;

namespace {

// The quoted form is the one the device takes. The table in RefusesMalformedCallsAsADeviceDoes
// sends the same text without quotes and expects a 401.
const QString kSoapAction = "\"urn:schemas-sony-com:service:IRCC:1#X_SendIRCC\"";

// Wraps one code in a full SOAP envelope. Several malformed bodies in the table are made from this
// one by text replacement, so the replaced substrings must stay in this template.
QByteArray envelope(const QString& code) {
    return QString(
               "<?xml version=\"1.0\"?>\n<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\" "
               "s:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"><s:Body>"
               "<u:X_SendIRCC xmlns:u=\"urn:schemas-sony-com:service:IRCC:1\"><IRCCCode>%1</IRCCCode>"
               "</u:X_SendIRCC></s:Body></s:Envelope>")
        .arg(code)
        .toUtf8();
}

// Posts a well-formed call to the device's control URL with the quoted SOAPACTION, so only the
// code differs between calls.
SimReply send(const SimulatedDevice& device, const QString& code) {
    return httpPost(device.controlUrl(), envelope(code), {{"SOAPACTION", kSoapAction}});
}

// Finds the error code by plain text search; 11 is the length of "<errorCode>". For
// "<errorCode>401</errorCode>" at offset 0, the end tag is at 14, and mid(11, 3) gives "401". A
// body without both tags gives an empty string, which the 404 row expects.
QString upnpError(const QByteArray& body) {
    const auto start = body.indexOf("<errorCode>"), end = body.indexOf("</errorCode>");
    return start < 0 || end < 0 ? QString() : QString::fromUtf8(body.mid(start + 11, end - start - 11));
}

// The captured request, as the TV's own remote app sent it; the capture marks CR LF with a trailing ".".
struct CapturedRequest {
    QString path;
    SimHeaders headers;
    QByteArray body;
};

// Rebuilds the request from the fixture. Text before the first blank line is the request line plus
// headers, and the rest is the body. The path is the second space-separated word of the request
// line. Content-Length is left out because the client sends the body's length itself.
CapturedRequest capturedRequest() {
    const QByteArray text = fixtureContents("soap/X_SendIRCC_request_kdl40cx520.txt");
    const auto split = text.indexOf("\n\n");
    CapturedRequest r;
    const auto lines = text.left(split).split('\n');
    r.path = QString::fromUtf8(lines[0]).section(' ', 1, 1);
    for (auto line : lines.mid(1)) {
        // The trailing "." stands for the CR LF in the capture and is not part of the header
        // value.
        if (line.endsWith('.'))
            line.chop(1);
        const auto colon = line.indexOf(':');
        if (!line.startsWith("Content-Length"))
            r.headers.append(
                {QString::fromUtf8(line.left(colon)), QString::fromUtf8(line.mid(colon + 1)).trimmed()});
    }
    // Skips both newlines of the blank line, so the body starts at its first byte.
    r.body = text.mid(split + 2);
    return r;
}

TEST(SimIrcc, TheCapturedRequestIsCarriedOut) {
    SimulatedDevice device;
    const auto request = capturedRequest();
    // Path, headers and body are replayed as captured, not built by envelope(), so the device is
    // checked against the real client's bytes.
    const auto reply = httpPost(device.origin() + request.path, request.body, request.headers);
    EXPECT_EQ(reply.status, 200);
    EXPECT_TRUE(
        reply.body.contains("<u:X_SendIRCCResponse xmlns:u=\"urn:schemas-sony-com:service:IRCC:1\">"));
    EXPECT_EQ(device.state().lastCommand, "Up");
    EXPECT_EQ(device.state().lastCode, "AAAAAQAAAAEAAAB0Aw==");
    // Exactly one request must reach the path, and the log must keep its SOAPACTION and body
    // unchanged.
    const auto logged = device.requestsTo(request.path);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].header("soapaction"), kSoapAction);
    EXPECT_EQ(logged[0].body, request.body);
}

TEST(SimIrcc, AnUnknownCodeGetsTheCapturedFault) {
    SimulatedDevice device(sim::DeviceKind::Bd);
    // A TV's code is unknown to a player.
    const auto reply = send(device, "AAAAAQAAAAEAAAASAw==");
    EXPECT_EQ(reply.status, 500);
    // The fault body is compared byte for byte with the captured one. An empty lastCommand shows
    // the unknown code did nothing.
    EXPECT_EQ(reply.body, fixtureContents("soap/X_SendIRCC_fault_800.xml"));
    EXPECT_EQ(device.state().lastCommand, "");
}

TEST(SimIrcc, RefusesMalformedCallsAsADeviceDoes) {
    SimulatedDevice device;
    const QString known = "AAAAAQAAAAEAAAB0Aw==";
    const QByteArray good = envelope(known);
    // Each row is one bad call with the HTTP status and UPnP error code expected. 401 is expected
    // where the header or body names another action or namespace. 402 is expected where the action
    // is right but the body is not XML, has no Body or lacks IRCCCode. A wrong path expects 404
    // with no error code.
    const struct {
        const char* what;
        QString path;
        SimHeaders headers;
        QByteArray body;
        int status;
        QString error;
    } cases[] = {
        {"SOAPACTION without quotes",
         device.controlUrl(),
         {{"SOAPACTION", "urn:schemas-sony-com:service:IRCC:1#X_SendIRCC"}},
         good,
         500,
         "401"},
        {"no SOAPACTION", device.controlUrl(), {}, good, 500, "401"},
        {"another action",
         device.controlUrl(),
         {{"SOAPACTION", "\"urn:schemas-sony-com:service:IRCC:1#X_Get\""}},
         good,
         500,
         "401"},
        {"body names another action",
         device.controlUrl(),
         {{"SOAPACTION", kSoapAction}},
         QByteArray(good).replace("X_SendIRCC", "X_SendIRCX"),
         500,
         "401"},
        {"body in another namespace",
         device.controlUrl(),
         {{"SOAPACTION", kSoapAction}},
         QByteArray(good).replace("service:IRCC:1\"><IRCC", "service:IRCC:2\"><IRCC"),
         500,
         "401"},
        {"not XML", device.controlUrl(), {{"SOAPACTION", kSoapAction}}, "<s:Envelope><s:Body>", 500, "402"},
        {"no Body",
         device.controlUrl(),
         {{"SOAPACTION", kSoapAction}},
         "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"/>",
         500,
         "402"},
        {"no IRCCCode",
         device.controlUrl(),
         {{"SOAPACTION", kSoapAction}},
         QByteArray(good).replace("IRCCCode", "Code"),
         500,
         "402"},
        {"wrong path", device.controlUrl() + "x", {{"SOAPACTION", kSoapAction}}, good, 404, ""},
    };
    for (const auto& c : cases) {
        const auto reply = httpPost(c.path, c.body, c.headers);
        EXPECT_EQ(reply.status, c.status) << c.what;
        EXPECT_EQ(upnpError(reply.body), c.error) << c.what;
    }
    // A GET on the control URL gets 405. The last check shows that no refused call, this one
    // included, set lastCommand.
    EXPECT_EQ(httpGet(device.controlUrl()).status, 405);
    EXPECT_EQ(device.state().lastCommand, "") << "no refused call may act";
}

TEST(SimIrcc, VolumeAndChannelCodesChangeTheState) {
    SimulatedDevice tv;
    const QString up = "AAAAAQAAAAEAAAASAw==", down = "AAAAAQAAAAEAAAATAw==";
    const QString channelUp = "AAAAAQAAAAEAAAAQAw==", channelDown = "AAAAAQAAAAEAAAARAw==";
    // Three ups and one down must end at 22, so the test relies on a start of 20. Two channel ups
    // and one down ending at 2 rely on a start of 1. ASSERT stops at the first refused code.
    for (const auto& code : {up, up, up, down, channelUp, channelUp, channelDown})
        ASSERT_EQ(send(tv, code).status, 200);
    EXPECT_EQ(tv.state().volume, 22);
    EXPECT_EQ(tv.state().channel, 2);
    EXPECT_EQ(tv.state().lastCommand, "ChannelDown");
    // From 22, 25 downs would reach -3. Replies are ignored because only the clamped end state of
    // 0 is checked.
    for (int i = 0; i < 25; ++i)
        send(tv, down);
    EXPECT_EQ(tv.state().volume, 0) << "volume stops at 0";

    // The receiver kind takes its own code: one VolumeUp moves 20 to 21, while the TV's up code
    // gets fault 800.
    SimulatedDevice avr(sim::DeviceKind::Avr);
    // VolumeUp as a real STR-DN840 takes it.
    EXPECT_EQ(send(avr, "AAAAAgAAADAAAAASAQ==").status, 200);
    EXPECT_EQ(avr.state().volume, 21);
    EXPECT_EQ(upnpError(send(avr, up).body), "800") << "a receiver does not take a TV's code";
}

} // namespace
