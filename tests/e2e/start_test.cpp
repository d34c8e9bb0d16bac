// The program's start against simulated devices over the real network stack: first start with the
// device selection, a start with a remembered device, and the commands that follow.
#include "e2e/e2e_rig.h"

#include "ui/windows/device_selection_window.h"
#include "support/fixtures.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <pugixml.hpp>

#include <gtest/gtest.h>

#include <sstream>

namespace zappit::test {
namespace {

const QString kVolumeUp = QStringLiteral("AAAAAQAAAAEAAAASAw==");
const QString kSoapAction = QStringLiteral("\"urn:schemas-sony-com:service:IRCC:1#X_SendIRCC\"");

sim::SimulatorOptions device(sim::DeviceKind kind, const QString& name = {}) {
    sim::SimulatorOptions options;
    options.kind = kind;
    options.friendlyName = name;
    return options;
}

// An XML text reduced to its elements, attributes and texts, so that layout whitespace and the
// declaration do not count.
std::string shapeOf(const QByteArray& xml) {
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.constData(), size_t(xml.size())))
        return "not XML: " + xml.toStdString();
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration);
    return out.str();
}

// The X_SendIRCC request the TV's own remote application sent, as captured, with another code.
QByteArray capturedEnvelope(const QString& code) {
    const QByteArray capture = fixtureContents("soap/X_SendIRCC_request_kdl40cx520.txt");
    return capture.mid(capture.indexOf("<?xml")).replace("AAAAAQAAAAEAAAB0Aw==", code.toUtf8());
}

TEST(FirstStart, ListsEveryDeviceConnectsTheChosenOneAndSavesEveryKey) {
    const QString sharedName = QStringLiteral("Living room");
    SimulatedDevice tv(device(sim::DeviceKind::Tv, sharedName));
    SimulatedDevice player(device(sim::DeviceKind::Bd, sharedName));
    // A name of its own: receivers of tests running beside this one answer the search too.
    SimulatedDevice receiver(device(sim::DeviceKind::Avr, QStringLiteral("Study receiver")));

    ProgramRig rig;
    QStringList listed;
    rig.start({}, [&](DeviceSelectionWindow& selection) {
        for (int i = 0; i < selection.deviceList->count(); ++i)
            listed.append(selection.deviceList->itemText(i));
        // The second of the two that share a name: only its position tells it from the first.
        selection.deviceList->setCurrentIndex(int(listed.lastIndexOf(sharedName)));
        selection.okButton->click();
    });
    RemoteWindow& form = *rig.form;

    ASSERT_TRUE(rig.started);
    EXPECT_EQ(rig.driver->selectionsSeen(), 1);
    EXPECT_TRUE(rig.driver->messages.isEmpty()) << rig.driver->texts().join(u'|').toStdString();
    // Other devices may share the namespace; ours are all there, the two namesakes side by side.
    EXPECT_EQ(listed.count(sharedName), 2) << listed.join(u'|').toStdString();
    EXPECT_EQ(listed.count(receiver.friendlyName()), 1) << listed.join(u'|').toStdString();

    const QString chosenUdn = form.session().deviceUdn;
    ASSERT_TRUE(chosenUdn == tv.udn() || chosenUdn == player.udn()) << chosenUdn.toStdString();
    const SimulatedDevice& chosen = chosenUdn == tv.udn() ? tv : player;
    const SimulatedDevice& other = chosenUdn == tv.udn() ? player : tv;

    EXPECT_EQ(form.deviceNameLabel->text(), sharedName);
    EXPECT_TRUE(form.session().hasIrccService());
    EXPECT_FALSE(form.firstRun());
    EXPECT_EQ(form.session().documentUrl, chosen.descriptionUrl());
    // Cut from the register action's url in the device's action list, read once.
    EXPECT_EQ(form.session().baseUrl, chosen.baseUrl());
    EXPECT_EQ(chosen.requestsTo(pathOf(chosen.actionListUrl())).size(), 1u);

    const std::vector<sim::LoggedRequest> sent = registrations(chosen);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].method, QStringLiteral("GET"));
    EXPECT_EQ(sent[0].path, pathOf(chosen.baseUrl()) + QStringLiteral("/register"));
    EXPECT_EQ(sent[0].query, kRegistrationQuery);
    EXPECT_EQ(sent[1].path, pathOf(chosen.baseUrl()) + QStringLiteral("/"));
    EXPECT_EQ(sent[1].query, QStringLiteral("action=register&") + kRegistrationQuery);
    for (const sim::LoggedRequest& request : sent) {
        EXPECT_EQ(request.status, 200);
        EXPECT_TRUE(request.header(QStringLiteral("X-CERS-DEVICE-ID")).isEmpty());
    }
    EXPECT_EQ(chosen.state().registeredClients, QStringList{QStringLiteral("Zappit_001a2b3c4d5e")});
    EXPECT_TRUE(registrations(other).empty());
    EXPECT_TRUE(registrations(receiver).empty());

    form.move(40, 50);
    EXPECT_TRUE(form.close());
    EXPECT_FALSE(form.session().hasIrccService());
    EXPECT_EQ(
        rig.readSettings().toStdString(),
        (QStringLiteral("[Settings]\r\nUdn=%1\r\nDevurl=%2\r\nPrevChannel=1\r\nWidgets=1\r\nFirstrun=0\r\n"
                        "Wleft=40\r\nWtop=50\r\nMAC=00-1a-2b-3c-4d-5e\r\n")
             .arg(chosen.udn(), chosen.baseUrl()) +
         // The player's system information names its own MAC, kept for waking it; the TV's names none.
         (&chosen == &player ? QStringLiteral("Wolmac=30-52-cb-cc-16-ee\r\n") : QString()) +
         // Where its description was, for a start that need not wait for the search.
         QStringLiteral("Location=%1\r\nLocationTyped=0\r\n").arg(chosen.descriptionUrl()))
            .toStdString());
}

TEST(FirstStart, SelectionClosedWithoutOkEndsTheProgramAndWritesNothing) {
    SimulatedDevice tv;
    ProgramRig rig;
    rig.start({}, [](DeviceSelectionWindow& selection) { selection.okButton->click(); });
    EXPECT_FALSE(rig.started);
    EXPECT_EQ(rig.driver->selectionsSeen(), 1);
    EXPECT_FALSE(QFile::exists(rig.settingsPath()));
    EXPECT_TRUE(tv.requestsTo(pathOf(tv.actionListUrl())).empty());
    EXPECT_TRUE(registrations(tv).empty());
}

class RememberedDevice : public ::testing::Test {
protected:
    void SetUp() override {
        rig.writeSettings(QStringLiteral("[Settings]\r\nFirstrun=0\r\nUdn=%1\r\nDevurl=%2\r\nMAC=%3\r\n")
                              .arg(tv.udn(), tv.baseUrl(), FixedMacPlatform::kMac)
                              .toUtf8());
        rig.start();
        ASSERT_TRUE(rig.started);
    }

    SimulatedDevice tv;
    ProgramRig rig;
};

TEST_F(RememberedDevice, StartMakesOnlyTheLookupAndTheTwoRegistrations) {
    EXPECT_EQ(rig.driver->selectionsSeen(), 0);
    EXPECT_TRUE(rig.driver->messages.isEmpty()) << rig.driver->texts().join(u'|').toStdString();
    EXPECT_EQ(rig.form->deviceNameLabel->text(), tv.friendlyName());
    EXPECT_TRUE(rig.form->session().hasIrccService());
    EXPECT_TRUE(rig.platform.macLookups.isEmpty());

    // The description is read once, by the UPnP lookup itself; the program reads no document.
    QStringList paths;
    for (const sim::LoggedRequest& request : httpRequests(tv))
        paths.append(request.method + u' ' + request.path + u'?' + request.query);
    const QString base = pathOf(tv.baseUrl());
    EXPECT_EQ(paths,
              QStringList({QStringLiteral("GET ") + pathOf(tv.descriptionUrl()) + u'?',
                           QStringLiteral("GET ") + base + QStringLiteral("/register?") + kRegistrationQuery,
                           QStringLiteral("GET ") + base + QStringLiteral("/?action=register&") +
                               kRegistrationQuery}));
}

TEST_F(RememberedDevice, IrccCodeReachesTheDeviceInTheCapturedEnvelope) {
    tv.clearRequests();
    rig.form->session().sendIrccCode(kVolumeUp);

    const std::vector<sim::LoggedRequest> sent = httpRequests(tv);
    // The first code of the run follows the empty one that wakes a TV from its quiet spell.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_TRUE(sent.front().body.contains("<IRCCCode></IRCCCode>"));
    const sim::LoggedRequest& post = sent.back();
    EXPECT_EQ(post.method, QStringLiteral("POST"));
    EXPECT_EQ(post.path, pathOf(tv.controlUrl()));
    EXPECT_EQ(post.header(QStringLiteral("SOAPACTION")), kSoapAction);
    EXPECT_TRUE(post.header(QStringLiteral("Content-Type")).startsWith(QStringLiteral("text/xml")))
        << post.header(QStringLiteral("Content-Type")).toStdString();
    EXPECT_EQ(shapeOf(post.body), shapeOf(capturedEnvelope(kVolumeUp))) << post.body.toStdString();
    EXPECT_EQ(post.status, 200);
    EXPECT_EQ(tv.state().lastCode, kVolumeUp);
    EXPECT_EQ(tv.state().volume, 21);

    // A code the device does not know comes back as the device's own UPnP error.
    try {
        rig.form->session().sendIrccCode(QStringLiteral("AAAAAQAAAAEAAAAAAA=="));
        ADD_FAILURE() << "an unknown code was reported as sent";
    } catch (const UpnpError& error) {
        EXPECT_EQ(error.code(), 800);
    }
    EXPECT_EQ(tv.state().lastCode, kVolumeUp);
}

TEST_F(RememberedDevice, CloseSavesWhatTheStartRead) {
    rig.form->move(360, 14);
    EXPECT_TRUE(rig.form->close());
    const QByteArray saved = rig.readSettings();
    for (const QString& line :
         {QStringLiteral("Udn=") + tv.udn(), QStringLiteral("Devurl=") + tv.baseUrl(),
          QStringLiteral("MAC=") + FixedMacPlatform::kMac, QStringLiteral("Firstrun=0")})
        EXPECT_TRUE(saved.contains((line + QStringLiteral("\r\n")).toUtf8())) << saved.toStdString();
}

// Counts the paint events of one widget and notes the text it showed at the last one.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QLabel* label) : label_(label) { label->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == label_ && event->type() == QEvent::Paint)
            paintedTexts.append(label_->text());
        return QObject::eventFilter(watched, event);
    }
    QStringList paintedTexts;

private:
    QLabel* label_;
};

// A device that takes 1 s for every answer: the window is on screen and paints the progress before
// the device's first answer, and the connection still ends with its name.
TEST(SlowDevice, TheWindowShowsAndRepaintsBeforeTheDeviceHasAnswered) {
    sim::SimulatorOptions slow = device(sim::DeviceKind::Tv);
    slow.delayMs = 1000;
    SimulatedDevice tv(slow);
    ProgramRig rig;
    rig.writeSettings("[Settings]\r\nFirstrun=0\r\nUdn=" + tv.udn().toUtf8() + "\r\n");
    ModalDriver driver;
    RemoteWindow form(rig.platform, StartMode());
    form.setSettingsPath(rig.settingsPath());
    PaintWatch watch(form.deviceNameLabel);

    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(form.start());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, 1000));
    const QString looking = QStringLiteral("Looking for the device...");
    EXPECT_TRUE(QTest::qWaitFor([&] { return watch.paintedTexts.contains(looking); }, 900))
        << watch.paintedTexts.join(u'|').toStdString();
    EXPECT_LT(clock.elapsed(), 1000) << "before the device's first answer";
    EXPECT_TRUE(form.isConnecting());

    ASSERT_TRUE(waitForConnection(form));
    EXPECT_EQ(form.deviceNameLabel->text(), tv.friendlyName());
    EXPECT_TRUE(form.session().hasIrccService());
    EXPECT_TRUE(driver.texts().isEmpty()) << driver.texts().join(u'|').toStdString();
}

} // namespace
} // namespace zappit::test
