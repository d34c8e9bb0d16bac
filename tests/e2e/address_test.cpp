// A device the search cannot reach (another subnet): entered by address in the selection window,
// and found again at that address at the next start.
#include "e2e/e2e_rig.h"

#include "ui/windows/device_selection_window.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace zappit::test {
namespace {

TEST(DeviceByAddress, EnteredByHandConnectedAndUsedAtTheNextStart) {
    sim::SimulatorOptions options;
    options.kind = sim::DeviceKind::Bd;
    options.faults = {sim::SimulatorFault::NoSsdp};
    SimulatedDevice player(options);

    ProgramRig first;
    QStringList listedBefore;
    first.start({}, [&](DeviceSelectionWindow& selection) {
        for (int i = 0; i < selection.deviceList->count(); ++i)
            listedBefore.append(selection.deviceList->itemText(i));
        // The fixed ports of real devices may be taken here: only the URL as given is tried.
        selection.setDescriptionPaths({});
        selection.setAddressPrompt([&player] { return std::optional<QString>(player.descriptionUrl()); });
        selection.addressButton->click();
        selection.okButton->click();
    });
    ASSERT_TRUE(first.started);
    EXPECT_FALSE(listedBefore.contains(player.friendlyName()));
    // Alone in the namespace, the search finds nothing and says so; no connection message follows.
    for (const QString& text : first.driver->texts())
        EXPECT_EQ(text, DeviceSelectionWindow::noDevicesMessage);
    EXPECT_EQ(first.form->deviceNameLabel->text(), player.friendlyName());
    EXPECT_TRUE(first.form->session().hasIrccService());
    EXPECT_EQ(registrations(player).size(), 2u);
    first.form->close();
    const QByteArray saved = first.readSettings();
    EXPECT_TRUE(saved.contains(("\r\nUdn=" + player.udn() + "\r\n").toUtf8())) << saved.toStdString();
    EXPECT_TRUE(saved.contains(("\r\nLocation=" + player.descriptionUrl() + "\r\n").toUtf8()));
    // Learned from the player's system information on the way, for waking it later.
    EXPECT_TRUE(saved.contains("\r\nWolmac=30-52-cb-cc-16-ee\r\n"));

    player.clearRequests();
    ProgramRig next;
    next.writeSettings(saved);
    next.start();
    ASSERT_TRUE(next.started);
    EXPECT_EQ(next.driver->selectionsSeen(), 0);
    EXPECT_TRUE(next.driver->messages.isEmpty()) << next.driver->texts().join(u'|').toStdString();
    EXPECT_EQ(next.form->deviceNameLabel->text(), player.friendlyName());
    ASSERT_TRUE(next.form->session().hasIrccService());
    EXPECT_EQ(player.requestsTo(pathOf(player.descriptionUrl())).size(), 1u);
    next.form->session().sendIrccCode(QStringLiteral("AAAAAwAAHFoAAAAYAw=="));
    EXPECT_EQ(player.state().lastCommand, QStringLiteral("Stop"));
}

// The user types the address with the port the device listens on, no document: every known path is
// tried at that port before the usual ones.
TEST(DeviceByAddress, AHostAndPortTypedFindsTheDescriptionAtThatPort) {
    sim::SimulatorOptions options;
    options.kind = sim::DeviceKind::Bd; // described at /Ircc.xml
    options.faults = {sim::SimulatorFault::NoSsdp};
    SimulatedDevice player(options);
    for (const QString& typed : {QStringLiteral("127.0.0.1:%1"), QStringLiteral("http://127.0.0.1:%1/")}) {
        SCOPED_TRACE(typed.toStdString());
        player.clearRequests();
        ProgramRig rig;
        rig.start({}, [&](DeviceSelectionWindow& selection) {
            // The known paths, at a port where nothing listens in place of the devices' usual ones.
            selection.setDescriptionPaths({{1, QStringLiteral("/dmr.xml")},
                                           {1, QStringLiteral("/Ircc.xml")},
                                           {1, QStringLiteral("/description.xml")}});
            selection.setAddressPrompt([&] { return std::optional<QString>(typed.arg(player.port())); });
            selection.addressButton->click();
            selection.okButton->click();
        });
        ASSERT_TRUE(rig.started);
        for (const QString& text : rig.driver->texts())
            EXPECT_EQ(text, DeviceSelectionWindow::noDevicesMessage);
        EXPECT_EQ(rig.form->deviceNameLabel->text(), player.friendlyName());
        EXPECT_TRUE(rig.form->session().hasIrccService());
        EXPECT_EQ(registrations(player).size(), 2u);
        ASSERT_TRUE(rig.form->close());
        EXPECT_TRUE(
            rig.readSettings().contains(("\r\nLocation=" + player.descriptionUrl() + "\r\n").toUtf8()))
            << rig.readSettings().toStdString();
    }
}

} // namespace
} // namespace zappit::test
