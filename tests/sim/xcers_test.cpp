// The X-CERS actions under the base URL: register, text input, command list, system information.
#include "sim_client.h"
#include "support/sim_device.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

using namespace zappit;
using namespace zappit::test;

namespace {

// Returns the content of the root text element. The "<not XML>" marker keeps a parse failure apart
// from an empty text.
QString textOf(const QByteArray& xml) {
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.constData(), size_t(xml.size())))
        return "<not XML>";
    return QString::fromUtf8(doc.child("text").child_value());
}

TEST(SimXcers, RegisterAcceptsThePathAndTheActionForm) {
    // Both kinds are run through the same checks.
    for (const auto kind : {sim::DeviceKind::Tv, sim::DeviceKind::Bd}) {
        SimulatedDevice device(kind);
        const QString query =
            "name=Zappit_001a2b3c4d5e&registrationType=initial&deviceId=TVSideView%3A00-1a-2b-3c-4d-5e";
        EXPECT_EQ(httpGet(device.baseUrl() + "/register?" + query).status, 200);
        // The action form goes to the base path itself, so the request log for /register holds
        // only the first and third requests.
        EXPECT_EQ(httpGet(device.baseUrl() + "/?action=register&" + query).status, 200);
        // A register request that lacks the name is rejected with 400.
        EXPECT_EQ(httpGet(device.baseUrl() + "/register?registrationType=initial").status, 400);
        // Two successful registrations of one name leave a single entry.
        EXPECT_EQ(device.state().registeredClients, QStringList{"Zappit_001a2b3c4d5e"});
        // The logged path is the base URL with the origin cut off its front, followed by
        // /register.
        const auto logged = device.requestsTo(device.baseUrl().mid(device.origin().size()) + "/register");
        ASSERT_EQ(logged.size(), 2u);
        EXPECT_EQ(logged[0].query, query) << "the query is logged as it went over the wire";
    }
}

TEST(SimXcers, GetTextAnswersTheOpenFieldInBothForms) {
    SimulatedDevice device;
    device.setTextField("abc");
    // The second form has no "?" before action, yet it is accepted too. The text parameter's value
    // does not change the answer.
    for (const QString form : {"/getText?text=0", "/action=getText&text=41"}) {
        const auto reply = httpGet(device.baseUrl() + form);
        EXPECT_EQ(reply.status, 200) << form.toStdString();
        EXPECT_EQ(textOf(reply.body), "abc") << form.toStdString();
    }
    device.setTextField(QString());
    // An open but empty field still answers 200, with an empty text element.
    EXPECT_EQ(httpGet(device.baseUrl() + "/getText?text=1").body,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><text></text>");
}

TEST(SimXcers, SendTextDecodesPercentAndPlusEncodedUtf8) {
    sim::SimulatorOptions options;
    options.textField = "old";
    SimulatedDevice device(options);
    const struct {
        const char* query;
        QString text;
    } cases[] = {
        {"a+b", "a b"},
        {"%C3%A9t%C3%A9", QString::fromUtf8("été")},
        {"%26%2B%3D%25", "&+=%"},
        {"%3Ctag%3E", "<tag>"},
        {"%F0%9F%98%80", QString::fromUtf8("\xF0\x9F\x98\x80")},
        {"", ""},
    };
    // Each case goes through both forms. The field is reset to "old" first, so a value left by the
    // previous case cannot pass.
    for (const auto& c : cases) {
        for (const QString form : {"/sendText?text=", "/?action=sendText&text="}) {
            device.setTextField("old");
            EXPECT_EQ(httpGet(device.baseUrl() + form + c.query).status, 200) << c.query;
            EXPECT_EQ(device.state().textField, c.text) << c.query << " " << form.toStdString();
            // The decoded value must also come back through getText, not just land in the state.
            EXPECT_EQ(textOf(httpGet(device.baseUrl() + "/getText?text=2").body), c.text) << c.query;
        }
    }
    // Each half of a surrogate pair encoded by itself is not UTF-8: the device shows no emoji.
    device.setTextField("old");
    // The request is still accepted; the invalid bytes only turn into replacement characters.
    EXPECT_EQ(httpGet(device.baseUrl() + "/sendText?text=%ED%A0%BD%ED%B8%80").status, 200);
    EXPECT_TRUE(device.state().textField->contains(QChar::ReplacementCharacter));
}

// With no field open, both actions in all four forms answer 406, and no field gets opened as a
// side effect.
TEST(SimXcers, TextActionsAnswer406WhileNoFieldIsOpen) {
    SimulatedDevice device;
    for (const QString form :
         {"/sendText?text=abc", "/?action=sendText&text=abc", "/getText?text=3", "/action=getText&text=4"})
        EXPECT_EQ(httpGet(device.baseUrl() + form).status, 406) << form.toStdString();
    EXPECT_FALSE(device.state().textField.has_value());
}

TEST(SimXcers, ServesCommandListAndSystemInformationAndRefusesTheUnknown) {
    SimulatedDevice device(sim::DeviceKind::Bd);
    const auto list = httpGet(device.baseUrl() + "/getRemoteCommandList");
    EXPECT_EQ(list.status, 200);
    // The BD list has 48 command elements, and their URLs are built on the device's origin.
    EXPECT_EQ(list.body.count("<command "), 48);
    EXPECT_TRUE(list.body.contains(device.origin().toUtf8() + "/setBrowse?action=zoomIn"));
    const auto info = httpGet(device.baseUrl() + "/?action=getSystemInformation");
    EXPECT_TRUE(info.body.contains("<name>BDPlayer</name>"));
    // An unknown action, an extra path segment after a known action, and a suffix on one are all
    // answered with 404.
    for (const QString path : {"/nothing", "/?action=nothing", "/getText/more", "/register.xml"})
        EXPECT_EQ(httpGet(device.baseUrl() + path).status, 404) << path.toStdString();
}

TEST(SimXcers, TheLogKeepsHeadersTimesAndStateAndSurvivesJson) {
    SimulatedDevice device;
    httpGet(device.baseUrl() + "/getRemoteCommandList", {{"X-CERS-DEVICE-ID", "TVSideView:00-1a-2b-3c-4d-5e"},
                                                         {"X-CERS-DEVICE-INFO", "Zappit_001a2b3c4d5e"}});
    httpGet(device.baseUrl() + "/register?name=Zappit_&registrationType=initial&deviceId=x");
    // The 100 ms wait suffices because both requests have already been answered by then.
    const auto log =
        device.waitForRequests(device.baseUrl().mid(device.origin().size()) + "/getRemoteCommandList", 1,
                               std::chrono::milliseconds(100));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].method, "GET");
    EXPECT_EQ(log[0].status, 200);
    // Header lookup ignores case, so the lowercase name finds the header sent in capitals.
    EXPECT_EQ(log[0].header("x-cers-device-id"), "TVSideView:00-1a-2b-3c-4d-5e");
    EXPECT_EQ(log[0].header("X-CERS-DEVICE-INFO"), "Zappit_001a2b3c4d5e");
    const auto all = device.httpRequests();
    ASSERT_EQ(all.size(), 2u);
    // Log entries carry their times in the order the requests were received.
    EXPECT_LE(all[0].timeMs, all[1].timeMs);
    // Each entry keeps the device state as it was after that request, so the register call already
    // shows its client.
    EXPECT_EQ(all[1].state.registeredClients, QStringList{"Zappit_"});

    // Round-tripping through JSON must keep every field, the state snapshot included.
    const auto back = sim::LoggedRequest::fromJson(all[1].toJson());
    EXPECT_EQ(back.toJson(), all[1].toJson());
    EXPECT_EQ(back.state, all[1].state);
}

} // namespace
