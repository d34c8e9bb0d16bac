// What a TV from 2014 on does over REST beyond pairing (power, inputs, apps, volume), its network
// standby, and the first command it drops after a quiet spell.
#include "sim_client.h"
#include "support/sim_device.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <thread>

using namespace zappit;
using namespace zappit::test;

namespace {

const QString kSoapAction = "\"urn:schemas-sony-com:service:IRCC:1#X_SendIRCC\"";
// The tests expect this code to move the volume from 20 to 21 when the device acts on it.
const QString kVolumeUp = "AAAAAQAAAAEAAAASAw==";
// From the description's X_IRCCCodeList.
const QString kPowerOn = "AAAAAQAAAAEAAAAuAw==";

// Builds the same call as the IRCC tests without encodingStyle, posted with the quoted SOAPACTION
// to the control URL.
SimReply sendIrcc(const SimulatedDevice& device, const QString& code) {
    const QByteArray envelope =
        "<?xml version=\"1.0\"?><s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
        "<u:X_SendIRCC xmlns:u=\"urn:schemas-sony-com:service:IRCC:1\"><IRCCCode>" +
        code.toUtf8() + "</IRCCCode></u:X_SendIRCC></s:Body></s:Envelope>";
    return httpPost(device.controlUrl(), envelope, {{"SOAPACTION", kSoapAction}});
}

// Posts one JSON call to restBaseUrl/service with a fixed id and version. httpPost lifts the
// Content-Type header out, and it replaces the text/xml default. With no answer the body is empty,
// so the parsed object is empty and later lookups fail their checks rather than crash.
QJsonObject rest(const SimulatedDevice& device, const QString& service, const QString& method,
                 const QJsonArray& params = {}) {
    const QJsonObject call{{"method", method}, {"params", params}, {"id", 7}, {"version", "1.0"}};
    const auto reply =
        httpPost(device.restBaseUrl() + "/" + service, QJsonDocument(call).toJson(QJsonDocument::Compact),
                 {{"Content-Type", "application/json"}});
    EXPECT_TRUE(reply.answered);
    return QJsonDocument::fromJson(reply.body).object();
}

// Authentication is off, so screen calls work without pairing. The kind is Tv2014 unless another
// is given.
sim::SimulatorOptions openTv(sim::DeviceKind kind = sim::DeviceKind::Tv2014) {
    sim::SimulatorOptions o;
    o.kind = kind;
    o.auth = sim::AuthMode::None;
    return o;
}

// "(none)" marks a path with no logged request, so it can't be mistaken for a request logged with
// an empty note.
QString lastNote(const SimulatedDevice& device, const QString& path) {
    const auto requests = device.requestsTo(path);
    return requests.empty() ? QString("(none)") : requests.back().note;
}

} // namespace

TEST(SimTvControl, NetworkStandbyAnswersButKeepsTheScreenOffUntilSwitchedOn) {
    // Both kinds run the same checks, each on a fresh device started in standby.
    for (const auto kind : {sim::DeviceKind::Tv2014, sim::DeviceKind::Tv2017}) {
        auto o = openTv(kind);
        o.standby = true;
        SimulatedDevice device(o);
        const QString controlPath = QUrl(device.controlUrl()).path();

        // In standby, power status still answers, while screen calls answer error 40005 with its
        // message.
        EXPECT_EQ(rest(device, "system", "getPowerStatus")["result"].toArray(),
                  (QJsonArray{QJsonObject{{"status", "standby"}}}));
        EXPECT_EQ(rest(device, "avContent", "getCurrentExternalInputsStatus")["error"].toArray(),
                  (QJsonArray{40005, "Display Is Turned off"}));
        EXPECT_EQ(rest(device, "appControl", "getApplicationList")["error"].toArray().at(0).toInt(), 40005);

        // An IRCC code is still answered with 200 but only logged with note "standby", so the
        // volume stays at its start of 20.
        EXPECT_EQ(sendIrcc(device, kVolumeUp).status, 200);
        EXPECT_EQ(lastNote(device, controlPath), "standby");
        EXPECT_EQ(device.state().volume, 20) << "ignored while the screen is off";

        // setPowerStatus true answers an empty result and wakes the device; after that, the same
        // code raises the volume to 21.
        EXPECT_EQ(
            rest(device, "system", "setPowerStatus", {QJsonObject{{"status", true}}})["result"].toArray(),
            QJsonArray());
        EXPECT_EQ(device.state().power, "active");
        EXPECT_EQ(sendIrcc(device, kVolumeUp).status, 200);
        EXPECT_EQ(device.state().volume, 21);

        // Back in standby, a power code is the exception that is carried out, and it switches the
        // device on.
        EXPECT_TRUE(
            rest(device, "system", "setPowerStatus", {QJsonObject{{"status", false}}}).contains("result"));
        EXPECT_EQ(device.state().power, "standby");
        EXPECT_EQ(sendIrcc(device, kPowerOn).status, 200) << "a power code still works in standby";
        EXPECT_EQ(device.state().power, "active");
    }
}

TEST(SimTvControl, InputsAndAppsAreListedAndChosenByUri) {
    SimulatedDevice device(openTv());
    // result[0] holds the input list, where index 1 is HDMI 2 and index 2 is HDMI 3. The input on
    // screen has the string "true" as its status.
    const QJsonArray inputs =
        rest(device, "avContent", "getCurrentExternalInputsStatus")["result"][0].toArray();
    ASSERT_GE(inputs.size(), 3);
    const QJsonObject hdmi2 = inputs.at(1).toObject();
    EXPECT_EQ(hdmi2["uri"], "extInput:hdmi?port=2");
    EXPECT_EQ(hdmi2["title"], "HDMI 2");
    EXPECT_EQ(hdmi2["label"], QString::fromUtf8("ゲーム"));
    for (const char* key : {"icon", "connection", "status"})
        EXPECT_TRUE(hdmi2.contains(key)) << key;
    EXPECT_EQ(inputs.at(0).toObject()["status"], "true") << "HDMI 1 is on the screen at start";

    // Choosing port 3 moves both state.input and the "true" status to it. An unknown port answers
    // error 3 with "Illegal Argument".
    EXPECT_TRUE(rest(device, "avContent", "setPlayContent", {QJsonObject{{"uri", "extInput:hdmi?port=3"}}})
                    .contains("result"));
    EXPECT_EQ(device.state().input, "extInput:hdmi?port=3");
    EXPECT_EQ(rest(device, "avContent", "getCurrentExternalInputsStatus")["result"][0][2]["status"], "true");
    EXPECT_EQ(
        rest(device, "avContent", "setPlayContent", {QJsonObject{{"uri", "extInput:hdmi?port=9"}}})["error"]
            .toArray(),
        (QJsonArray{3, "Illegal Argument"}));

    // Apps come in a fixed order. The second app's uri is passed back to setActiveApp, and
    // state.app records it.
    const QJsonArray apps = rest(device, "appControl", "getApplicationList")["result"][0].toArray();
    ASSERT_GE(apps.size(), 3);
    EXPECT_EQ(apps.at(0)["title"], "YouTube");
    EXPECT_EQ(apps.at(2)["title"], QString::fromUtf8("Кинопоиск"));
    const QString uri = apps.at(1)["uri"].toString();
    EXPECT_TRUE(rest(device, "appControl", "setActiveApp", {QJsonObject{{"uri", uri}, {"data", ""}}})
                    .contains("result"));
    EXPECT_EQ(device.state().app, uri);

    // The speaker volume reported over REST matches the start of 20 seen by the IRCC checks.
    const QJsonArray volume = rest(device, "audio", "getVolumeInformation")["result"][0].toArray();
    EXPECT_EQ(volume.at(0)["target"], "speaker");
    EXPECT_EQ(volume.at(0)["volume"], 20);
}

TEST(SimTvControl, PowerStatusIsPublicWhileTheRestWantsPairing) {
    // Built from the kind alone, so authentication is on. getPowerStatus still answers, while
    // setPowerStatus and screen calls get 403 and power stays active.
    SimulatedDevice device(sim::DeviceKind::Tv2014);
    EXPECT_EQ(rest(device, "system", "getPowerStatus")["result"][0]["status"], "active");
    EXPECT_EQ(rest(device, "system", "setPowerStatus", {QJsonObject{{"status", false}}})["error"][0], 403);
    EXPECT_EQ(rest(device, "avContent", "getCurrentExternalInputsStatus")["error"][0], 403);
    EXPECT_EQ(device.state().power, "active");
}

TEST(SimTvControl, AForcedRestErrorAnswersEveryScreenCall) {
    // restError makes screen calls such as getApplicationList answer that code, while
    // getPowerStatus keeps answering normally.
    for (const int code : {7, 12, 15, 403}) {
        auto o = openTv();
        o.restError = code;
        SimulatedDevice device(o);
        EXPECT_EQ(rest(device, "appControl", "getApplicationList")["error"][0], code);
        EXPECT_EQ(rest(device, "system", "getPowerStatus")["result"][0]["status"], "active");
    }
}

TEST(SimTvControl, TheFirstCodeAfterAQuietSpellIsAnsweredAndDropped) {
    auto o = openTv();
    // With a 1 s limit, the 1100 ms sleep leaves the device quiet past it with a 100 ms margin.
    // The spell runs from the device's start, as no call comes before it.
    o.idleDropSeconds = 1;
    SimulatedDevice device(o);
    const QString controlPath = QUrl(device.controlUrl()).path();
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    // The first code gets 200 but is logged as "idle-drop", and the volume stays at 20. The next
    // code, sent at once, has an empty note and raises the volume to 21.
    EXPECT_EQ(sendIrcc(device, kVolumeUp).status, 200);
    EXPECT_EQ(lastNote(device, controlPath), "idle-drop");
    EXPECT_EQ(device.state().volume, 20);
    EXPECT_EQ(sendIrcc(device, kVolumeUp).status, 200);
    EXPECT_EQ(lastNote(device, controlPath), "");
    EXPECT_EQ(device.state().volume, 21);
}
