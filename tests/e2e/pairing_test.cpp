// Today's devices end to end: PIN pairing over REST and its cookie, renewal, the pre-shared key, the
// player's register mode 3, the refusal question, and automation start, against the simulator.
#include "e2e/e2e_rig.h"
#include "core/commands/default_command_set.h"
#include "core/device/device_connector.h"
#include "core/platform/upnp/upnp.h"
#include "core/device/device_document_fetch.h"

#include <QFile>

#include <gtest/gtest.h>

namespace zappit::test {
namespace {

// Drives the program end to end against a simulated device and checks how it gets, keeps and uses
// credentials. Each test builds a SimulatedDevice from device(), writes settings that remember it
// so the start finds it by UDN, and starts a ProgramRig whose ModalDriver answers each Pairing
// window with the queued PINs and records every message box. The checks then read the simulator's
// request log (path, headers, status, body), its state and the settings file the program saved.
// clearRequests before an action keeps earlier traffic out of what is counted.
const QString kVolumeUp = QStringLiteral("AAAAAQAAAAEAAAASAw==");
const QString kPlayerPlay = QStringLiteral("AAAAAwAAHFoAAAAaAw==");
const QString kPin = QStringLiteral("0815");
const QString kBasicPin = QStringLiteral("Basic OjA4MTU="); // ":0815"
const QString kAccessControl = QStringLiteral("/sony/accessControl");

// Every simulated device shares the same PIN and pre-shared key, so tests only choose the kind,
// the auth mode and the cookie lifetime; the default 1209600 seconds is 14 days, which the first
// test's 13-day check relies on.
sim::SimulatorOptions device(sim::DeviceKind kind, sim::AuthMode auth = sim::AuthMode::Pin,
                             int cookieSeconds = 1209600) {
    sim::SimulatorOptions o;
    o.kind = kind;
    o.auth = auth;
    o.pin = kPin;
    o.psk = QStringLiteral("sesame");
    o.cookieSeconds = cookieSeconds;
    return o;
}

// Firstrun=0 skips the first-run path; `extra` is appended as it is, so a caller must end each of
// its lines with CRLF, as "Psk=sesame\r\n" does.
QByteArray rememberedSettings(const SimulatedDevice& tv, const QString& extra = {}) {
    return QStringLiteral("[Settings]\r\nFirstrun=0\r\nUdn=%1\r\nMAC=%2\r\n%3")
        .arg(tv.udn(), FixedMacPlatform::kMac, extra)
        .toUtf8();
}

// The value of one key in the saved settings; empty when absent.
QString savedValue(const ProgramRig& rig, const QString& key) {
    // Matches the raw line prefix "Key=", so "Cookie" does not match the line "CookieExpiry=...";
    // trimmed() drops the CR left by the CRLF endings, and the first matching line wins.
    for (const QByteArray& line : rig.readSettings().split('\n'))
        if (line.startsWith((key + QLatin1Char('=')).toUtf8()))
            return QString::fromUtf8(line.mid(key.size() + 1)).trimmed();
    return {};
}

// Every post to the control URL's path, in the order received, including the empty code sent first
// in a run.
std::vector<sim::LoggedRequest> irccPosts(const SimulatedDevice& tv) {
    return tv.requestsTo(pathOf(tv.controlUrl()));
}

// Starts the program on a remembered device, answering the Pairing window with these PINs.
void startAndPair(ProgramRig& rig, const SimulatedDevice& tv, const QStringList& pins,
                  const QString& extra = {}) {
    // The PINs must be queued before start() because the Pairing window opens during the start;
    // clearing them afterwards means a later start in the same test answers only with PINs the
    // test sets again.
    rig.writeSettings(rememberedSettings(tv, extra));
    rig.pins = pins;
    rig.start();
    rig.pins.clear();
}

TEST(Pairing, PinPairsTheTvItsCookieSendsCommandsAndTheNextStartAsksNothing) {
    SimulatedDevice tv(device(sim::DeviceKind::Tv2014));
    ProgramRig rig;
    startAndPair(rig, tv, {QStringLiteral("1111"), kPin});

    // The first PIN offered, "1111", is refused, so the window opens a second time and takes kPin.
    ASSERT_EQ(rig.driver->pairings.size(), 2) << "a wrong PIN asks again";
    for (const auto& pairing : rig.driver->pairings) {
        EXPECT_EQ(pairing.caption, QStringLiteral("Pairing"));
        EXPECT_EQ(pairing.text, QStringLiteral("Enter the PIN shown on BRAVIA KDL-32W706B:"));
        EXPECT_EQ(pairing.owner, rig.form.get());
        EXPECT_TRUE(pairing.modal);
    }
    EXPECT_TRUE(rig.driver->messages.isEmpty()) << rig.driver->texts().join(u'|').toStdString();
    EXPECT_FALSE(rig.driver->gaveUp());

    // One register without Authorization, which the device answers 401 to ask for a PIN, then one
    // register per PIN offered: the wrong one refused, kPin accepted.
    const auto registers = tv.requestsTo(kAccessControl);
    ASSERT_EQ(registers.size(), 3u);
    EXPECT_EQ(registers[0].header("Authorization"), QString());
    EXPECT_EQ(registers[0].status, 401);
    EXPECT_EQ(registers[1].header("Authorization"), QStringLiteral("Basic OjExMTE="));
    EXPECT_EQ(registers[1].status, 401);
    EXPECT_EQ(registers[2].header("Authorization"), kBasicPin);
    EXPECT_EQ(registers[2].status, 200);
    // The client id and nickname are built from the platform's fixed MAC, which is why the
    // registered client name is known in advance.
    EXPECT_TRUE(registers[0].body.contains("\"clientid\":\"TVSideView:00-1a-2b-3c-4d-5e\""));
    EXPECT_TRUE(registers[0].body.contains("\"nickname\":\"Zappit_001a2b3c4d5e\""));
    EXPECT_EQ(tv.state().registeredClients, QStringList{QStringLiteral("Zappit_001a2b3c4d5e")});

    // Kept at once, readable by the user only.
    const QString cookie = savedValue(rig, QStringLiteral("Cookie"));
    EXPECT_TRUE(cookie.startsWith(QStringLiteral("auth="))) << rig.readSettings().toStdString();
    const QDateTime expiry =
        QDateTime::fromString(savedValue(rig, QStringLiteral("CookieExpiry")), Qt::ISODate);
    // The 14-day cookie lifetime puts the expiry past 13 days from now, and the trailing 'Z' shows
    // it is saved in UTC.
    EXPECT_GT(expiry, QDateTime::currentDateTimeUtc().addDays(13));
    EXPECT_TRUE(savedValue(rig, QStringLiteral("CookieExpiry")).endsWith(u'Z'));
    // The mask keeps the owner, group and other flags of QFile::Permissions; 0x0600 is ReadUser
    // and WriteUser alone.
    EXPECT_EQ(int(QFile::permissions(rig.settingsPath()) & 0x0777), 0x0600);

    tv.clearRequests();
    rig.form->session().sendIrccCode(kVolumeUp);
    auto posts = irccPosts(tv);
    // The first code of the run follows the empty one, which carries the cookie as well.
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_TRUE(posts[0].body.contains("<IRCCCode></IRCCCode>"));
    EXPECT_EQ(posts[0].header("Cookie"), cookie);
    EXPECT_EQ(posts[1].status, 200);
    EXPECT_EQ(posts[1].header("Cookie"), cookie);
    EXPECT_EQ(tv.state().volume, 21);

    // close() must succeed before start() runs again on the same rig; the second start then reads
    // the cookie the first one saved.
    ASSERT_TRUE(rig.form->close());
    tv.clearRequests();
    rig.pins = {kPin};
    rig.start();
    // No window and no register: the saved cookie is still valid, so nothing is renewed.
    EXPECT_TRUE(rig.driver->pairings.isEmpty());
    EXPECT_TRUE(tv.requestsTo(kAccessControl).empty()) << "a cookie with days left is used as it is";
    rig.form->session().sendIrccCode(kVolumeUp);
    EXPECT_EQ(irccPosts(tv).back().status, 200);
}

// A one-hour cookie (3600 seconds) counts as near its end at the next start, so the program renews
// it with a register that carries no Authorization and that the device accepts, and saves a
// different cookie.
TEST(Pairing, ACookieNearItsEndIsRenewedAtStartWithoutAsking) {
    SimulatedDevice tv(device(sim::DeviceKind::Tv2017, sim::AuthMode::Pin, 3600));
    ProgramRig rig;
    startAndPair(rig, tv, {kPin});
    ASSERT_EQ(rig.driver->pairings.size(), 1);
    const QString first = savedValue(rig, QStringLiteral("Cookie"));
    ASSERT_FALSE(first.isEmpty());
    ASSERT_TRUE(rig.form->close());

    tv.clearRequests();
    rig.pins = {kPin};
    rig.start();
    EXPECT_TRUE(rig.driver->pairings.isEmpty()) << "renewal needs no PIN";
    const auto registers = tv.requestsTo(kAccessControl);
    ASSERT_EQ(registers.size(), 1u);
    EXPECT_EQ(registers[0].status, 200);
    EXPECT_EQ(registers[0].header("Authorization"), QString());
    const QString renewed = savedValue(rig, QStringLiteral("Cookie"));
    EXPECT_NE(renewed, first);
    rig.form->session().sendIrccCode(kVolumeUp);
    EXPECT_EQ(irccPosts(tv).back().header("Cookie"), renewed);
    EXPECT_EQ(irccPosts(tv).back().status, 200);
}

TEST(Pairing, ARefusedCommandRenewsTheCookieOnceAndGoesAgain) {
    SimulatedDevice tv(device(sim::DeviceKind::Tv2014));
    ProgramRig rig;
    startAndPair(rig, tv, {kPin});
    ASSERT_EQ(rig.driver->pairings.size(), 1);
    // The device now refuses the saved cookie, while a renewal without a PIN still succeeds.
    tv.expireCookies();
    tv.clearRequests();

    rig.form->session().sendIrccCode(kVolumeUp);
    QStringList seen;
    for (const auto& request : tv.httpRequests())
        seen << request.path + u' ' + QString::number(request.status);
    // The first code of the run follows the empty one (refused alike, and ignored).
    EXPECT_EQ(seen,
              (QStringList{QStringLiteral("/sony/IRCC 403"), QStringLiteral("/sony/IRCC 403"),
                           QStringLiteral("/sony/accessControl 200"), QStringLiteral("/sony/IRCC 200")}));
    // The renewal opened no Pairing window and showed no message; the repeated code raised the
    // volume.
    EXPECT_TRUE(rig.driver->pairings.size() == 1 && rig.driver->messages.isEmpty());
    EXPECT_EQ(tv.state().volume, 21);
}

TEST(Pairing, APreSharedKeyGoesOnEveryRequestAndNothingIsPaired) {
    // Psk=sesame in the settings matches the simulator's key; kPin is still queued so that any
    // unwanted Pairing window would show up in pairings.
    SimulatedDevice tv(device(sim::DeviceKind::Tv2014, sim::AuthMode::Psk));
    ProgramRig rig;
    startAndPair(rig, tv, {kPin}, QStringLiteral("Psk=sesame\r\n"));
    EXPECT_TRUE(rig.driver->pairings.isEmpty());
    EXPECT_TRUE(rig.driver->messages.isEmpty()) << rig.driver->texts().join(u'|').toStdString();
    EXPECT_TRUE(tv.requestsTo(kAccessControl).empty());

    rig.form->session().sendIrccCode(kVolumeUp);
    // Without X-CERS the command list comes over REST, to the viewer indented and to Autodetect.
    const QStringList shown = DeviceDocumentFetch::fetch(ViewerMode::CommandList, rig.form->session());
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0], QStringLiteral("-- ") + tv.restBaseUrl() + QStringLiteral("/system --"));
    EXPECT_TRUE(shown[1].startsWith(QStringLiteral("{\n    \"id\": 1,\n")) &&
                shown[1].contains(QStringLiteral("\"name\": \"PowerOff\",\n")))
        << shown[1].toStdString();
    CommandSlots slots;
    QStringList told;
    // The callback collects each message's caption; Autodetect is expected to report exactly one,
    // an Information message.
    DefaultCommandSet set(slots, rig.form->session(), [&](const CommandSetMessage& m) { told << m.caption; });
    EXPECT_TRUE(set.apply(DefaultCommandSet::Autodetect));
    EXPECT_EQ(told, QStringList{QStringLiteral("Information")});
    EXPECT_EQ(slots.workingCode(CommandSlot::VolumeUp), kVolumeUp);
    EXPECT_EQ(slots.workingCode(CommandSlot::Up), QStringLiteral("AAAAAQAAAAEAAAB0Aw=="));
    const auto sent = tv.httpRequests();
    int fromProgram = 0;
    // Requests read while finding the device are skipped; every other request must carry
    // X-Auth-PSK and no cookie.
    for (const auto& request : sent) {
        if (request.path == pathOf(tv.descriptionUrl()) || request.path.endsWith(QLatin1String("SCPD.xml")))
            continue; // read by the UPnP stack while finding the device
        ++fromProgram;
        EXPECT_EQ(request.header("X-Auth-PSK"), QStringLiteral("sesame")) << request.path.toStdString();
        // The empty code that goes first is one the device does not know; its answer is ignored.
        if (!request.body.contains("<IRCCCode></IRCCCode>")) {
            EXPECT_EQ(request.status, 200) << request.path.toStdString();
        }
        EXPECT_EQ(request.header("Cookie"), QString());
    }
    // At least the empty code and the VolumeUp code were counted.
    EXPECT_GE(fromProgram, 2);
    EXPECT_EQ(tv.state().volume, 21);
}

TEST(Pairing, APlayerInRegisterModeThreeGetsThePinWindowAndTheSameRequestWithIt) {
    SimulatedDevice player(device(sim::DeviceKind::Bd2013));
    ProgramRig rig;
    // The player answers the first registration with 401; the program repeats the same query with
    // the PIN and the device accepts it.
    startAndPair(rig, player, {kPin});
    ASSERT_EQ(rig.driver->pairings.size(), 1);
    EXPECT_EQ(rig.driver->pairings[0].text, QStringLiteral("Enter the PIN shown on Blu-ray Disc Player:"));
    EXPECT_TRUE(rig.driver->messages.isEmpty()) << rig.driver->texts().join(u'|').toStdString();

    const auto sent = registrations(player);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].query, kRegistrationQuery);
    EXPECT_EQ(sent[0].status, 401);
    EXPECT_EQ(sent[1].query, kRegistrationQuery) << "the same request, with the PIN";
    EXPECT_EQ(sent[1].header("Authorization"), kBasicPin);
    EXPECT_EQ(sent[1].status, 200);
    EXPECT_EQ(sent[2].status, 200);
    rig.form->session().sendIrccCode(kPlayerPlay);
    EXPECT_EQ(irccPosts(player).back().status, 200);
    EXPECT_EQ(player.state().lastCommand, QStringLiteral("Play"));
}

// Clicks "Prev.Chan" and waits for the device's answer and whatever it started (a pairing), then throws
// what the send failed with.
void clickLabel3(ProgramRig& rig) {
    // The error is only stored by the callback and rethrown after waitForConnection, so the throw
    // comes after any Pairing window the refusal opened has been answered; a failed ASSERT_TRUE
    // returns early without throwing.
    std::exception_ptr failure;
    rig.form->clickPrevChannel([&failure](std::exception_ptr error) { failure = error; });
    ASSERT_TRUE(waitForConnection(*rig.form));
    if (failure)
        std::rethrow_exception(failure);
}

TEST(Pairing, ARefusalIsAskedAboutOncePerRunAndYesPairsAgain) {
    SimulatedDevice tv(device(sim::DeviceKind::Tv2014));
    ProgramRig rig;
    // Yes to the refusal question opens the Pairing window again.
    rig.questionAnswer = QMessageBox::Yes;
    startAndPair(rig, tv, {kPin});
    ASSERT_EQ(rig.driver->pairings.size(), 1);
    // The TV forgot this program: the renewal is refused too.
    tv.forgetClients();
    rig.driver->pins = {kPin};
    EXPECT_THROW(clickLabel3(rig), RefusedError);
    EXPECT_EQ(rig.driver->texts(), QStringList{RemoteWindow::refusedQuestion});
    EXPECT_EQ(rig.driver->pairings.size(), 2) << "Yes opened the Pairing window";
    tv.clearRequests();
    rig.form->session().sendIrccCode(kVolumeUp);
    EXPECT_EQ(irccPosts(tv).back().status, 200) << "paired again";

    // Refused again in the same run: two presses add no second question and no Pairing window,
    // because the question is asked once per run.
    tv.forgetClients();
    EXPECT_THROW(clickLabel3(rig), RefusedError);
    EXPECT_THROW(clickLabel3(rig), RefusedError);
    EXPECT_EQ(rig.driver->texts().size(), 1) << "never per press";
    EXPECT_EQ(rig.driver->pairings.size(), 2);
}

// Credentials follow the host, not the UDN: the paired TV answering the search from an address off
// this computer's networks gets neither its cookie nor a PIN; the same address typed in "Address..."
// is trusted.
TEST(Pairing, ADeviceOffTheLocalNetworksGetsNoCredentialUnlessItsAddressWasTyped) {
    SimulatedDevice tv(device(sim::DeviceKind::Tv2014));
    ProgramRig rig;
    startAndPair(rig, tv, {kPin});
    ASSERT_EQ(rig.driver->pairings.size(), 1);
    const QString cookie = savedValue(rig, QStringLiteral("Cookie"));
    ASSERT_FALSE(cookie.isEmpty());
    ASSERT_TRUE(rig.form->close());

    // The simulator on loopback now counts as off this computer's networks, although its UDN is
    // the paired one.
    rig.platform.loopbackIsPublic = true;
    tv.clearRequests();
    rig.pins = {kPin};
    rig.start();
    EXPECT_EQ(rig.driver->texts(), QStringList{DeviceConnector::cannotRegister});
    EXPECT_TRUE(rig.driver->pairings.isEmpty()) << "no PIN for such a device";
    EXPECT_TRUE(tv.requestsTo(kAccessControl).empty());
    // The send goes out without cookie or Authorization and is refused.
    EXPECT_THROW(rig.form->session().sendIrccCode(kVolumeUp), RefusedError);
    for (const auto& request : tv.httpRequests()) {
        EXPECT_EQ(request.header("Cookie"), QString()) << request.path.toStdString();
        EXPECT_EQ(request.header("Authorization"), QString()) << request.path.toStdString();
    }
    EXPECT_EQ(irccPosts(tv).size(), 2u) << "the empty code and the code, no renewal either";
    ASSERT_TRUE(rig.form->close());
    // close() saves the settings again, and the cookie for this UDN is still there.
    EXPECT_EQ(savedValue(rig, QStringLiteral("Cookie")), cookie) << "kept for when the device is back home";

    // The address as "Address..." keeps it: typed, not learned from the device's answer.
    QByteArray typed;
    // Every Location and LocationTyped line is dropped and one Location line with the description
    // URL is added, which the start treats as an address typed by the user, so the device gets its
    // cookie again.
    for (const QByteArray& line : rig.readSettings().split('\n'))
        if (!line.isEmpty() && !line.startsWith("Location=") && !line.startsWith("LocationTyped="))
            typed += line + '\n';
    rig.writeSettings(typed + ("Location=" + tv.descriptionUrl() + "\r\n").toUtf8());
    tv.clearRequests();
    rig.start();
    EXPECT_TRUE(rig.driver->messages.isEmpty()) << rig.driver->texts().join(u'|').toStdString();
    rig.form->session().sendIrccCode(kVolumeUp);
    EXPECT_EQ(irccPosts(tv).back().header("Cookie"), cookie);
    EXPECT_EQ(irccPosts(tv).back().status, 200);
}

TEST(Pairing, AutomationStartAsksNothingAndLeavesTheDeviceUnpaired) {
    SimulatedDevice tv(device(sim::DeviceKind::Tv2014));
    ProgramRig rig;
    rig.writeSettings(rememberedSettings(tv));
    rig.pins = {kPin};
    // An automation start opens no windows: the only register is the one without a PIN, which the
    // device refuses, so no cookie is saved and commands are refused silently.
    rig.start(StartMode(StartMode::Kind::Automation));
    ASSERT_TRUE(rig.started);
    EXPECT_TRUE(rig.driver->pairings.isEmpty());
    EXPECT_TRUE(rig.driver->messages.isEmpty());
    const auto registers = tv.requestsTo(kAccessControl);
    ASSERT_EQ(registers.size(), 1u);
    EXPECT_EQ(registers[0].header("Authorization"), QString());
    EXPECT_THROW(rig.form->session().sendIrccCode(kVolumeUp), RefusedError);
    EXPECT_TRUE(rig.driver->messages.isEmpty());
    EXPECT_EQ(savedValue(rig, QStringLiteral("Cookie")), QString());
}

} // namespace
} // namespace zappit::test
