// Each fault does what its name says, alone or together; the answer delay holds every answer back.
#include "sim_client.h"
#include "support/sim_device.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <QElapsedTimer>

#include <functional>

using namespace zappit;
using namespace zappit::test;
using sim::SimulatorFault;

namespace {

// True only when pugixml accepts the bytes as XML.
bool parses(const QByteArray& xml) {
    pugi::xml_document doc;
    return doc.load_buffer(xml.constData(), size_t(xml.size()));
}

// Strips the origin so the remaining path can be given to requestsTo.
QString path(const SimulatedDevice& device, const QString& url) {
    return url.mid(device.origin().size());
}

QByteArray envelope() {
    return "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
           "<u:X_SendIRCC "
           "xmlns:u=\"urn:schemas-sony-com:service:IRCC:1\"><IRCCCode>AAAAAQAAAAEAAAB0Aw==</IRCCCode>"
           "</u:X_SendIRCC></s:Body></s:Envelope>";
}

// The timeout lets the never-answer checks give up after 300 ms instead of waiting the default 3
// s.
SimReply sendIrcc(const SimulatedDevice& device,
                  std::chrono::milliseconds timeout = std::chrono::seconds(3)) {
    return httpPost(device.controlUrl(), envelope(),
                    {{"SOAPACTION", "\"urn:schemas-sony-com:service:IRCC:1#X_SendIRCC\""}}, timeout);
}

const QString kIrccType = "urn:schemas-sony-com:service:IRCC:1";

// The parse result is not checked, so a broken document gives an empty list.
QStringList actionNames(const QByteArray& xml) {
    pugi::xml_document doc;
    doc.load_buffer(xml.constData(), size_t(xml.size()));
    QStringList names;
    for (auto action : doc.child("actionList").children("action"))
        names << action.attribute("name").value();
    return names;
}

// Holds a case's name for output, the faults to switch on, and a check run against a device built
// with them.
struct FaultCase {
    const char* name;
    sim::SimulatorFaults faults;
    std::function<void(SimulatedDevice&)> check;
};

void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

class SimFaults : public ::testing::TestWithParam<FaultCase> {};

// Every case builds its device with textField "abc" and the case's faults, then runs that case's
// own check.
TEST_P(SimFaults, DoesWhatItSays) {
    sim::SimulatorOptions options;
    options.faults = GetParam().faults;
    options.textField = "abc";
    SimulatedDevice device(options);
    GetParam().check(device);
}

const FaultCase kFaults[] = {
    {"no-ircc-service",
     {SimulatorFault::NoIrccService},
     [](SimulatedDevice& d) {
         // The description still parses and keeps its action list URL but drops the IRCC service.
         // IRCC answers 404, and a search for the IRCC type gets no answer while rootdevice still
         // gets one.
         const auto description = httpGet(d.descriptionUrl()).body;
         EXPECT_TRUE(parses(description));
         EXPECT_FALSE(description.contains("urn:schemas-sony-com:serviceId:IRCC"));
         EXPECT_TRUE(description.contains("av:X_CERS_ActionList_URL"));
         EXPECT_EQ(sendIrcc(d).status, 404);
         EXPECT_TRUE(mSearchAnswersFrom(d.udn(), kIrccType).empty());
         EXPECT_EQ(mSearchAnswersFrom(d.udn(), "upnp:rootdevice").size(), 1u);
     }},
    {"no-action-list",
     {SimulatorFault::NoActionList},
     [](SimulatedDevice& d) {
         const auto description = httpGet(d.descriptionUrl()).body;
         EXPECT_TRUE(parses(description));
         EXPECT_FALSE(description.contains("X_CERS_ActionList_URL"));
         // The list is gone from both the description and its URL, while IRCC still works.
         EXPECT_EQ(httpGet(d.actionListUrl()).status, 404);
         EXPECT_EQ(sendIrcc(d).status, 200);
     }},
    {"register-missing",
     {SimulatorFault::RegisterMissing},
     [](SimulatedDevice& d) {
         const auto names = actionNames(httpGet(d.actionListUrl()).body);
         EXPECT_FALSE(names.contains("register"));
         // With register removed, getText becomes the first action and /register answers 404.
         EXPECT_EQ(names.first(), "getText");
         EXPECT_EQ(httpGet(d.baseUrl() + "/register?name=Zappit_").status, 404);
     }},
    {"register-not-first",
     {SimulatorFault::RegisterNotFirst},
     [](SimulatedDevice& d) {
         const auto names = actionNames(httpGet(d.actionListUrl()).body);
         // All seven actions are listed with register moved to the end, and /register still
         // answers.
         EXPECT_EQ(names.size(), 7);
         EXPECT_EQ(names.last(), "register");
         EXPECT_EQ(httpGet(d.baseUrl() + "/register?name=Zappit_").status, 200);
     }},
    {"register-fails",
     {SimulatorFault::RegisterFails},
     [](SimulatedDevice& d) {
         // Register requests get no answer through either URL form, while other requests still do
         // and nobody is registered. The log keeps the request with status 0, its mark for a
         // request received but not answered.
         EXPECT_FALSE(httpGet(d.baseUrl() + "/register?name=Zappit_").answered);
         EXPECT_FALSE(httpGet(d.baseUrl() + "/?action=register&name=Zappit_").answered);
         EXPECT_EQ(httpGet(d.baseUrl() + "/getRemoteCommandList").status, 200);
         EXPECT_TRUE(d.state().registeredClients.isEmpty());
         const auto logged = d.requestsTo(path(d, d.baseUrl()) + "/register");
         ASSERT_EQ(logged.size(), 1u);
         EXPECT_EQ(logged[0].status, 0);
     }},
    {"malformed-xml",
     {SimulatorFault::MalformedXml},
     [](SimulatedDevice& d) {
         // The description is left intact so the device is still found. Every other document
         // listed comes back with status 200 and a body that does not parse.
         EXPECT_TRUE(parses(httpGet(d.descriptionUrl()).body)) << "the device is still found";
         for (const QString& url : {d.actionListUrl(), d.baseUrl() + "/getRemoteCommandList",
                                    d.baseUrl() + "/getSystemInformation", d.baseUrl() + "/getText?text=1"}) {
             const auto reply = httpGet(url);
             EXPECT_EQ(reply.status, 200) << url.toStdString();
             EXPECT_FALSE(reply.body.isEmpty()) << url.toStdString();
             EXPECT_FALSE(parses(reply.body)) << url.toStdString();
         }
     }},
    {"never-answer",
     {SimulatorFault::NeverAnswer},
     [](SimulatedDevice& d) {
         // Both requests give up after 300 ms. The held request is logged once, SSDP still
         // answers, and stop must finish within 3 s despite the held request.
         EXPECT_FALSE(httpGet(d.descriptionUrl(), {}, std::chrono::milliseconds(300)).answered);
         EXPECT_FALSE(sendIrcc(d, std::chrono::milliseconds(300)).answered);
         ASSERT_EQ(d.requestsTo(path(d, d.descriptionUrl())).size(), 1u) << "received, then held";
         EXPECT_EQ(mSearchAnswersFrom(d.udn(), d.udn()).size(), 1u) << "SSDP still answers";
         QElapsedTimer stopping;
         stopping.start();
         d.simulator().stop();
         EXPECT_LT(stopping.elapsed(), 3000) << "held requests do not hold up the stop";
     }},
    {"no-ircc-service + register-missing + malformed-xml",
     {SimulatorFault::NoIrccService, SimulatorFault::RegisterMissing, SimulatorFault::MalformedXml},
     [](SimulatedDevice& d) {
         // When the three faults are combined, each still takes effect on its own part.
         EXPECT_EQ(sendIrcc(d).status, 404);
         EXPECT_FALSE(parses(httpGet(d.actionListUrl()).body));
         EXPECT_FALSE(httpGet(d.actionListUrl()).body.contains("\"register\""));
     }},
};

INSTANTIATE_TEST_SUITE_P(Each, SimFaults, ::testing::ValuesIn(kFaults));

// setFaults changes a running device, both its HTTP answers and its SSDP answers, and an empty set
// brings back normal behaviour.
TEST(SimFaultsAtRunTime, SwitchOnAndOffWhileRunning) {
    SimulatedDevice device;
    EXPECT_TRUE(parses(httpGet(device.actionListUrl()).body));
    device.setFaults({SimulatorFault::MalformedXml, SimulatorFault::NoIrccService});
    EXPECT_FALSE(parses(httpGet(device.actionListUrl()).body));
    EXPECT_TRUE(mSearchAnswersFrom(device.udn(), kIrccType).empty());
    device.setFaults({});
    EXPECT_EQ(mSearchAnswersFrom(device.udn(), kIrccType).size(), 1u);
    EXPECT_TRUE(parses(httpGet(device.actionListUrl()).body));
    EXPECT_EQ(sendIrcc(device).status, 200);
}

// Each of the two sequential requests is held for 300 ms, so together they take at least 600 ms.
TEST(SimDelay, HoldsEveryAnswerBack) {
    sim::SimulatorOptions options;
    options.delayMs = 300;
    SimulatedDevice device(options);
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(httpGet(device.descriptionUrl()).status, 200);
    EXPECT_EQ(sendIrcc(device).status, 200);
    EXPECT_GE(timer.elapsed(), 600);
}

} // namespace
