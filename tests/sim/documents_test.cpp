// The simulator serves its kind's captured documents, pointed at itself.
#include "sim_client.h"
#include "support/fixtures.h"
#include "support/sim_device.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <QUrl>

#include <set>
#include <string>

using namespace zappit;
using namespace zappit::test;

namespace {

// Holds one device kind's capture paths, the number of ircc commands its list must hold, and the
// last byte each of those codes must end in.
struct KindCase {
    sim::DeviceKind kind;
    const char* description; // a capture's path in tests/fixtures, or sim/data/...
    const char* actionList;
    const char* commandList;
    int irccCommands;
    unsigned char lastCodeByte;
};

// gtest calls this to name a parameter in its output by its description path, instead of dumping
// the struct's raw bytes.
void PrintTo(const KindCase& c, std::ostream* os) {
    *os << c.description;
}

// Paths starting with "sim/" resolve against the source tree and all others go through
// fixturePath. For example, "sim/data/avr/actionList.xml" becomes
// ZAPPIT_SOURCE_DIR/sim/data/avr/actionList.xml.
QString dataPath(const char* path) {
    const QString p = QString::fromUtf8(path);
    return p.startsWith("sim/") ? QString(ZAPPIT_SOURCE_DIR "/") + p : fixturePath(p);
}

pugi::xml_document parsed(const QByteArray& xml) {
    pugi::xml_document doc;
    // A parse failure is reported with the first 200 bytes but does not stop the test. The empty
    // document that comes back makes the later checks fail on their own.
    EXPECT_TRUE(doc.load_buffer(xml.constData(), size_t(xml.size()))) << xml.left(200).constData();
    return doc;
}

// Collects the element names that occur, ignoring order, counts and text. Served and captured
// documents can therefore differ in values yet still match.
std::set<std::string> elementNames(const pugi::xml_document& doc) {
    std::set<std::string> names;
    struct Walker : pugi::xml_tree_walker {
        std::set<std::string>* names;
        bool for_each(pugi::xml_node& node) override {
            if (node.type() == pugi::node_element)
                names->insert(node.name());
            return true;
        }
    } walker;
    walker.names = &names;
    // traverse is not const in pugixml, hence the cast. The walker only reads nodes.
    const_cast<pugi::xml_document&>(doc).traverse(walker);
    return names;
}

// Returns the attribute's value for each node the XPath selects, in document order. A node lacking
// the attribute contributes an empty string, so the result length still equals the node count.
std::vector<std::string> attributes(const pugi::xml_document& doc, const char* xpath, const char* attribute) {
    std::vector<std::string> values;
    for (const auto& n : doc.select_nodes(xpath))
        values.push_back(n.node().attribute(attribute).value());
    return values;
}

class SimDocuments : public ::testing::TestWithParam<KindCase> {};

// The served description must have the captured element names and friendly name, but the
// simulator's own UDN and action list URL. Its IRCC control URL, resolved against the description
// URL, must equal controlUrl, and its SCPD must offer X_SendIRCC.
TEST_P(SimDocuments, DescriptionHasTheCapturedElementsAndPointsAtTheSimulator) {
    SimulatedDevice device(GetParam().kind);
    const auto reply = httpGet(device.descriptionUrl());
    ASSERT_EQ(reply.status, 200);
    const auto served = parsed(reply.body);
    const auto captured = parsed(readFile(dataPath(GetParam().description)));

    EXPECT_EQ(elementNames(served), elementNames(captured));
    const auto dev = served.child("root").child("device");
    EXPECT_EQ(QString(dev.child_value("UDN")), device.udn());
    EXPECT_EQ(QString(dev.child_value("friendlyName")),
              QString(captured.child("root").child("device").child_value("friendlyName")));
    // name() matches the prefixed name exactly as written, so the av: prefix must be kept.
    const auto listUrl = served.select_node("//*[name()='av:X_CERS_ActionList_URL']").node();
    ASSERT_TRUE(listUrl);
    EXPECT_EQ(QString(listUrl.child_value()), device.actionListUrl());

    const auto ircc = served.select_node("//service[serviceId='urn:schemas-sony-com:serviceId:IRCC']").node();
    ASSERT_TRUE(ircc);
    EXPECT_STREQ(ircc.child_value("serviceType"), "urn:schemas-sony-com:service:IRCC:1");
    const QUrl base(device.descriptionUrl());
    EXPECT_EQ(base.resolved(QUrl(ircc.child_value("controlURL"))).toString(), device.controlUrl());
    const auto scpd = httpGet(base.resolved(QUrl(ircc.child_value("SCPDURL"))).toString());
    ASSERT_EQ(scpd.status, 200);
    EXPECT_TRUE(parsed(scpd.body).select_node("/scpd/actionList/action[name='X_SendIRCC']"));
}

// Action names match the capture in order, and every action URL is moved to the simulator's
// origin. Command names match, and the count of values matches, though the values themselves may
// differ.
TEST_P(SimDocuments, ActionAndCommandListsAreTheCapturedOnesOnLocalUrls) {
    SimulatedDevice device(GetParam().kind);
    const auto actions = parsed(httpGet(device.actionListUrl()).body);
    const auto capturedActions = parsed(readFile(dataPath(GetParam().actionList)));
    EXPECT_EQ(attributes(actions, "/actionList/action", "name"),
              attributes(capturedActions, "/actionList/action", "name"));
    for (const auto& url : attributes(actions, "/actionList/action", "url"))
        EXPECT_TRUE(QString::fromStdString(url).startsWith(device.origin() + "/")) << url;
    const QString registerUrl =
        QString::fromStdString(attributes(actions, "/actionList/action[@name='register']", "url").at(0));
    // Cutting at the last '/' removes the final segment. baseUrl + "/register" therefore leaves
    // baseUrl, so register must sit directly under it.
    EXPECT_EQ(registerUrl.left(registerUrl.lastIndexOf('/')), device.baseUrl());

    const auto commands = parsed(httpGet(device.baseUrl() + "/getRemoteCommandList").body);
    const auto capturedCommands = parsed(readFile(dataPath(GetParam().commandList)));
    EXPECT_EQ(attributes(commands, "//command", "name"), attributes(capturedCommands, "//command", "name"));
    EXPECT_EQ(attributes(commands, "//command", "value").size(),
              attributes(capturedCommands, "//command", "value").size());
    const auto codes = attributes(commands, "//command[@type='ircc']", "value");
    EXPECT_EQ(int(codes.size()), GetParam().irccCommands);
    // The last byte tells TVs and players (0x03) from AV receivers (0x01).
    for (const auto& code : codes) {
        const QByteArray bytes = QByteArray::fromBase64(QByteArray::fromStdString(code));
        // Each ircc code must decode to exactly 13 bytes before its last byte is checked.
        ASSERT_EQ(bytes.size(), 13) << code;
        EXPECT_EQ((unsigned char)bytes.back(), GetParam().lastCodeByte) << code;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SimDocuments,
    ::testing::Values(KindCase{sim::DeviceKind::Tv, "tv-kdl40cx520/dmr.xml", "tv-kdl40cx520/ActionList.xml",
                               "tv-kdl40cx520/getRemoteCommandList.xml", 81, 0x03},
                      KindCase{sim::DeviceKind::Bd, "bd-bdp2015/Ircc.xml", "bd-bdp2015/actionList.xml",
                               "bd-bdp2015/getRemoteCommandList.xml", 43, 0x03},
                      KindCase{sim::DeviceKind::Avr, "avr-strdn840/description.xml",
                               "sim/data/avr/actionList.xml", "sim/data/avr/getRemoteCommandList.xml", 34,
                               0x01}));

// The friendly name holds < and &, so it only matches if the description escapes it correctly. A
// bare UDN option comes back with a "uuid:" prefix.
TEST(SimDocuments, NameAndUdnOptionsReachTheDescription) {
    sim::SimulatorOptions options;
    options.kind = sim::DeviceKind::Bd;
    options.friendlyName = "Living room <BD> & more";
    options.udn = "01234567-89ab-cdef-0123-456789abcdef";
    SimulatedDevice device(options);
    EXPECT_EQ(device.udn(), "uuid:01234567-89ab-cdef-0123-456789abcdef");
    const auto doc = parsed(httpGet(device.descriptionUrl()).body);
    EXPECT_STREQ(doc.child("root").child("device").child_value("friendlyName"), "Living room <BD> & more");
    EXPECT_STREQ(doc.child("root").child("device").child_value("UDN"),
                 "uuid:01234567-89ab-cdef-0123-456789abcdef");
}

} // namespace
