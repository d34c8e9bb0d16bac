// What each way a device can fail does at start, against simulated devices over the real network:
// the message (or silence), how far the connection got, and that every wait is bounded.
#include "e2e/e2e_rig.h"

#include "core/device/device_connector.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QUuid>

#include <gtest/gtest.h>

#include <iostream>

namespace zappit::test {
namespace {

using sim::SimulatorFault;

// The query expected when the platform's MAC lookup returns nothing (the NoMac row): the name has
// no address suffix and the deviceId is a fixed value, not one built from a MAC.
const QString kFixedIdQuery = QStringLiteral(
    "name=Zappit_&registrationType=initial&deviceId=quab%3A37365330-A7Y5-04BE-6W0M-6H3U7M0H0Z6N");

// One row of the table: how the simulated TV fails or whether it runs at all, which MAC the
// platform reports, and what start must show and reach. The defaults describe a start that fully
// works: no message, name shown, IRCC usable, both registration forms sent with
// kRegistrationQuery.
struct FailureCase {
    const char* name;
    sim::SimulatorFaults faults = {};
    bool deviceOff = false;
    std::optional<QString> mac = FixedMacPlatform::kMac;
    // Expected only on a normal start; under automation the test expects no message whatever this
    // holds.
    QStringList messages = {};
    bool found = true;         // deviceNameLabel shows the device's name
    bool ircc = true;          // commands can be sent
    int registrationsMade = 2; // requests that reached the register action
    QString query = kRegistrationQuery;
};

// Lets gtest name a failing row by its name field instead of dumping the struct's bytes.
void PrintTo(const FailureCase& row, std::ostream* out) {
    *out << row.name;
}

// Settings that skip first run and name one saved device by UDN, with no Devurl or MAC entry, so
// start must look the device up and derive its base URL itself.
QByteArray settingsFor(const QString& udn) {
    return QStringLiteral("[Settings]\r\nFirstrun=0\r\nUdn=%1\r\n").arg(udn).toUtf8();
}

class DeviceFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(DeviceFailure, TellsTheUserUnlessAutomatedAndGoesAsFarAsItCan) {
    const FailureCase& row = GetParam();
    std::optional<SimulatedDevice> tv;
    // With deviceOff no simulator runs, and the UDN below is a fresh random uuid that nothing on
    // the network answers to; that is what makes the lookup fail.
    if (!row.deviceOff)
        tv.emplace(sim::DeviceKind::Tv, row.faults);
    const QString udn =
        tv ? tv->udn() : QStringLiteral("uuid:") + QUuid::createUuid().toString(QUuid::WithoutBraces);

    // Each row runs twice against the same simulator, so its request log is cleared first and the
    // registration count covers only this pass.
    for (const StartMode& mode : {StartMode(), StartMode(StartMode::Kind::Automation)}) {
        SCOPED_TRACE(mode.isAutomation() ? "automation start" : "normal start");
        if (tv)
            tv->clearRequests();
        // A new rig per pass gives a fresh settings folder and a fresh ModalDriver, so messages
        // from the normal start are not counted again under automation.
        ProgramRig rig(row.mac);
        rig.writeSettings(settingsFor(udn));
        RemoteWindow& form = rig.start(mode);
        ASSERT_TRUE(rig.started);

        const QStringList expected = mode.isAutomation() ? QStringList() : row.messages;
        EXPECT_EQ(rig.driver->texts(), expected);
        for (const ModalDriver::Message& message : rig.driver->messages) {
            EXPECT_EQ(message.title, QStringLiteral("Warning"));
            EXPECT_EQ(message.icon, QMessageBox::Critical);
        }
        // tv is dereferenced only when found is true; the one row without a device sets found to
        // false, so the empty optional is never read.
        EXPECT_EQ(form.deviceNameLabel->text(), row.found ? tv->friendlyName() : RemoteWindow::noDeviceText);
        EXPECT_EQ(form.session().hasIrccService(), row.ircc);
        // Without a simulator there is no request log to check.
        if (!tv)
            continue;

        const std::vector<sim::LoggedRequest> made = registrations(*tv);
        // The path form carries the query unchanged and the action form prefixes action=register&,
        // which is how made[1] is checked below.
        ASSERT_EQ(int(made.size()), row.registrationsMade);
        if (!made.empty()) {
            EXPECT_EQ(made[0].query, row.query);
        }
        if (made.size() > 1) {
            EXPECT_EQ(made[1].query, QStringLiteral("action=register&") + row.query);
        }

        // When IRCC was not taken, sending a code must throw before any HTTP request reaches the
        // device; clearing the log first makes the emptiness check apply to this call alone.
        if (!row.ircc) {
            tv->clearRequests();
            EXPECT_THROW(form.session().sendIrccCode(QStringLiteral("AAAAAQAAAAEAAAASAw==")), Error);
            EXPECT_TRUE(httpRequests(*tv).empty());
        }
    }
}

const QString cannotFind = DeviceConnector::cannotFindDevice;
const QString cannotTakeIrcc = DeviceConnector::cannotTakeIrccService;
const QString cannotGetUrl = DeviceConnector::cannotGetXCersUrl;
const QString cannotRegister = DeviceConnector::cannotRegister;

// The lambda names each instance after its row, e.g.
// Start/DeviceFailure.TellsTheUserUnlessAutomatedAndGoesAsFarAsItCan/NoMac. When both IRCC and the
// action list are missing, both messages are expected, in that order.
INSTANTIATE_TEST_SUITE_P(
    Start, DeviceFailure,
    ::testing::Values(FailureCase{.name = "DeviceOff",
                                  .deviceOff = true,
                                  .messages = {cannotFind},
                                  .found = false,
                                  .ircc = false,
                                  .registrationsMade = 0},
                      FailureCase{.name = "NoIrccService",
                                  .faults = {SimulatorFault::NoIrccService},
                                  .messages = {cannotTakeIrcc},
                                  .ircc = false},
                      FailureCase{.name = "NoActionList",
                                  .faults = {SimulatorFault::NoActionList},
                                  .messages = {cannotGetUrl},
                                  .registrationsMade = 0},
                      FailureCase{.name = "NoIrccServiceNorActionList",
                                  .faults = {SimulatorFault::NoIrccService, SimulatorFault::NoActionList},
                                  .messages = {cannotTakeIrcc, cannotGetUrl},
                                  .ircc = false,
                                  .registrationsMade = 0},
                      // The first action's url stands in, and the device's 404 still counts as an answer.
                      FailureCase{.name = "RegisterMissing", .faults = {SimulatorFault::RegisterMissing}},
                      FailureCase{.name = "RegisterNotFirst", .faults = {SimulatorFault::RegisterNotFirst}},
                      // The second request is not made once the first failed.
                      FailureCase{.name = "RegisterFails",
                                  .faults = {SimulatorFault::RegisterFails},
                                  .messages = {cannotRegister},
                                  .registrationsMade = 1},
                      FailureCase{.name = "NoMac", .mac = std::nullopt, .query = kFixedIdQuery}),
    [](const ::testing::TestParamInfo<FailureCase>& param) { return std::string(param.param.name); });

// The base URL each start derived, where the register action was not found where expected.
TEST(DeviceFailureBaseUrl, RegistrationGoesUnderTheUrlTheActionListGives) {
    // Both faults leave the register action away from where it is expected; the base URL must
    // still come from the action list and both registration forms must go under it.
    for (const SimulatorFault fault : {SimulatorFault::RegisterMissing, SimulatorFault::RegisterNotFirst}) {
        SCOPED_TRACE(sim::faultName(fault).toStdString());
        SimulatedDevice tv(sim::DeviceKind::Tv, {fault});
        ProgramRig rig;
        rig.writeSettings(settingsFor(tv.udn()));
        rig.start();
        // The TV's first action, getText, lives under the same /cers/api as its register action.
        EXPECT_EQ(rig.form->session().baseUrl, tv.baseUrl());
        const std::vector<sim::LoggedRequest> made = registrations(tv);
        ASSERT_EQ(made.size(), 2u);
        // The path form is the base URL's path plus /register, so a base ending in /cers/api gives
        // /cers/api/register.
        EXPECT_EQ(made[0].path, pathOf(tv.baseUrl()) + QStringLiteral("/register"));
    }
}

// A device that never answers costs a bounded wait and the usual message, never a hang. The bounds
// asserted are generous: the machine may be loaded; the figures are printed.
class SilentDevice : public ::testing::Test {
protected:
    // Prints the timings on every run, passed or failed, so they show in the log next to gtest's
    // own lines.
    static void report(const char* what, qint64 ms) {
        std::cout << "[ measured ] " << what << ": " << ms << " ms" << std::endl;
    }
};

TEST_F(SilentDevice, LookupGivesUpWhenTheDescriptionNeverArrives) {
    SimulatedDevice tv(sim::DeviceKind::Tv, {SimulatorFault::NeverAnswer});
    ProgramRig rig;
    rig.writeSettings(settingsFor(tv.udn()));
    QElapsedTimer clock;
    clock.start();
    rig.start();
    report("lookup of a device whose description never arrives", clock.elapsed());
    // Lookup must give up within the bound, show cannotFind and leave the name label at
    // noDeviceText.
    EXPECT_LT(clock.elapsed(), 15000);
    EXPECT_EQ(rig.driver->texts(), QStringList{cannotFind});
    EXPECT_EQ(rig.form->deviceNameLabel->text(), RemoteWindow::noDeviceText);
}

TEST_F(SilentDevice, RegistrationGivesUpWhenTheBaseNeverAnswers) {
    SimulatedDevice tv;
    SimulatedDevice silent(sim::DeviceKind::Tv, {SimulatorFault::NeverAnswer});
    ProgramRig rig;
    // The Udn names the working TV while Devurl points at the silent one, and a MAC is saved;
    // lookup and IRCC then succeed, and only registration meets the silence.
    rig.writeSettings(QStringLiteral("[Settings]\r\nFirstrun=0\r\nUdn=%1\r\nDevurl=%2\r\nMAC=%3\r\n")
                          .arg(tv.udn(), silent.baseUrl(), FixedMacPlatform::kMac)
                          .toUtf8());
    QElapsedTimer clock;
    clock.start();
    rig.start();
    report("registration with a base URL that never answers", clock.elapsed());
    EXPECT_LT(clock.elapsed(), 20000);
    EXPECT_EQ(rig.driver->texts(), QStringList{cannotRegister});
    // Only the path form reaches the silent device, because the action form is not sent once the
    // first request has failed.
    EXPECT_EQ(registrations(silent).size(), 1u);
    EXPECT_TRUE(rig.form->session().hasIrccService());
}

TEST_F(SilentDevice, IrccCodeGivesUpWhenTheDeviceStopsAnswering) {
    SimulatedDevice tv;
    ProgramRig rig;
    rig.writeSettings(settingsFor(tv.udn()));
    rig.start();
    ASSERT_TRUE(rig.form->session().hasIrccService());
    // The faults change after start, so the connection is made normally and only the later IRCC
    // call meets silence; it must fail with UpnpError in particular.
    tv.setFaults({SimulatorFault::NeverAnswer});
    QElapsedTimer clock;
    clock.start();
    EXPECT_THROW(rig.form->session().sendIrccCode(QStringLiteral("AAAAAQAAAAEAAAASAw==")), UpnpError);
    report("X_SendIRCC to a device that stopped answering", clock.elapsed());
    EXPECT_LT(clock.elapsed(), 15000);
}

TEST_F(SilentDevice, SearchListsTheOthersWhenOneNeverSendsItsDescription) {
    SimulatedDevice tv;
    SimulatedDevice silent(sim::DeviceKind::Bd, {SimulatorFault::NeverAnswer});
    FixedMacPlatform platform;
    QElapsedTimer clock;
    clock.start();
    // Searches through the platform's finder with no window at all; the search must still return
    // within the bound, listing the answering TV and leaving out the Bd whose description never
    // comes.
    const auto listed = platform.createFinder()->findByType(QStringLiteral("upnp:rootdevice"));
    report("search with one device whose description never arrives", clock.elapsed());
    EXPECT_LT(clock.elapsed(), 15000);
    QStringList udns;
    for (const auto& device : listed)
        udns.append(device->uniqueDeviceName());
    EXPECT_TRUE(udns.contains(tv.udn())) << udns.join(u'|').toStdString();
    EXPECT_FALSE(udns.contains(silent.udn()));
}

} // namespace
} // namespace zappit::test
