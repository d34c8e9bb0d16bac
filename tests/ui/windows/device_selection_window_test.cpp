/*
 * Tests the device selection dialog against a fake device platform. Before it is shown, the window
 * is titled "Initializing..." and OK is disabled. Showing it starts one search for root devices,
 * whose answer fills the combo box, sets the title to "Device Setup" and enables OK. Choosing an
 * entry and pressing OK writes that entry's UDN into the shared DeviceSession and clears the
 * address fields the session held; pressing OK with no entry chosen rejects and leaves the session
 * as it was. Typing an address makes the window look the device up by location instead of by
 * search.
 */
#include "ui/windows/device_selection_window.h"

#include "support/fake_device_platform.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPushButton>
#include <QTimer>

#include <future>
#include <stdexcept>

#include <gtest/gtest.h>

namespace zappit {
namespace {

using testing::FakeDevice;
using testing::FakeDevicePlatform;

// Every test gets a fresh platform, session and window. errors gathers each text the window hands
// to its error sink once open() has run, so tests can assert on messages without any box being
// shown.
class SelectionWindowTest : public ::testing::Test {
protected:
    // The list keeps devices in the order they are added here. The first test relies on that:
    // index 1 is the second device, uuid:b.
    void addDevice(const char* name, const char* udn) {
        platform.devices.push_back(
            std::make_shared<FakeDevice>(QString::fromUtf8(name), QString::fromUtf8(udn)));
    }
    // Shows the window and lets the search that follows its showing run.
    void open() {
        // The sink is set before show() because the search starts on showing, and its message can
        // arrive during the wait below.
        window.setErrorSink([this](const QString& text) { errors.append(text); });
        // These are preconditions of the wait loop, which takes a title other than
        // "Initializing..." to mean that the search answer has been handled.
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Initializing..."));
        EXPECT_FALSE(window.okButton->isEnabled());
        window.show();
        // The search ends on a thread of its own; the window takes up its answer from its event loop.
        const QDeadlineTimer deadline(5000);
        while (window.windowTitle() == QStringLiteral("Initializing...") && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    // C++ builds members in declaration order, and the session takes the platform while the window
    // takes the session. Reordering these lines would hand each constructor an object that is not
    // yet built.
    FakeDevicePlatform platform;
    DeviceSession session{platform};
    DeviceSelectionWindow window{session};
    QStringList errors;
};

// Two devices share the name "Living room", so the text alone cannot tell them apart. The UDN must
// come from the chosen position.
TEST_F(SelectionWindowTest, ListsEveryDeviceAndTakesTheUdnAtTheChosenPosition) {
    addDevice("Living room", "uuid:a");
    addDevice("Living room", "uuid:b");
    addDevice("Receiver", "uuid:c");
    // Old values are preset so the test shows that OK replaces deviceUdn and empties baseUrl and
    // macAddress.
    session.deviceUdn = QStringLiteral("uuid:old");
    session.baseUrl = QStringLiteral("http://127.0.0.1/cers/api");
    session.macAddress = QStringLiteral("00-1a-2b-3c-4d-5e");
    open();
    // Exactly one search is made, and it is by type upnp:rootdevice.
    EXPECT_EQ(platform.upnpLog, QStringList{QStringLiteral("findByType upnp:rootdevice")});
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Device Setup"));
    EXPECT_TRUE(window.deviceList->isEnabled());
    EXPECT_TRUE(window.okButton->isEnabled());
    ASSERT_EQ(window.deviceList->count(), 3);
    EXPECT_EQ(window.deviceList->itemText(0), window.deviceList->itemText(1));
    // Nothing is preselected after the search, so a plain OK would pick nothing.
    EXPECT_EQ(window.deviceList->currentIndex(), -1);
    EXPECT_TRUE(errors.isEmpty());

    window.deviceList->setCurrentIndex(1);
    window.okButton->click();
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(session.deviceUdn, QStringLiteral("uuid:b"));
    EXPECT_TRUE(session.baseUrl.isEmpty());
    EXPECT_TRUE(session.macAddress.isEmpty());
}

// The fixture offers one device but no index is chosen. OK therefore rejects, and deviceUdn and
// baseUrl keep their old values.
TEST_F(SelectionWindowTest, OkWithNothingSelectedIsCancelAndChangesNothing) {
    addDevice("Living room", "uuid:a");
    session.deviceUdn = QStringLiteral("uuid:old");
    session.baseUrl = QStringLiteral("http://127.0.0.1/cers/api");
    open();
    window.okButton->click();
    EXPECT_EQ(window.result(), QDialog::Rejected);
    EXPECT_EQ(session.deviceUdn, QStringLiteral("uuid:old"));
    EXPECT_EQ(session.baseUrl, QStringLiteral("http://127.0.0.1/cers/api"));
}

// No device is added, so the search answers with an empty list. Exactly one message goes to the
// sink, yet the title changes and OK is enabled, and OK then rejects.
TEST_F(SelectionWindowTest, EmptySearchTellsTheUserAndStillAllowsOk) {
    open();
    EXPECT_EQ(errors, QStringList{QStringLiteral("Cannot Find any Devices! Check your Network.")});
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Device Setup"));
    window.okButton->click();
    EXPECT_EQ(window.result(), QDialog::Rejected);
}

// Hiding and showing again, followed by one pass of the event loop, still leaves one entry in
// upnpLog. The search therefore belongs to the first showing only.
TEST_F(SelectionWindowTest, SearchesOnceEvenWhenShownAgain) {
    addDevice("Living room", "uuid:a");
    open();
    window.hide();
    window.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(window.deviceList->count(), 1);
    EXPECT_EQ(platform.upnpLog.size(), 1);
}

// A finder whose lookup by address fails as the program's own fault would, not as a device's.
class FaultyLocationPlatform : public FakeDevicePlatform {
public:
    // Returns a finder over the same device list and log as the base fake. It differs only in that
    // findByLocation throws std::logic_error.
    std::shared_ptr<IUpnpDeviceFinder> createFinder() override {
        class Finder : public testing::FakeFinder {
        public:
            using FakeFinder::FakeFinder;
            std::shared_ptr<IUpnpDevice> findByLocation(const QString&) override {
                throw std::logic_error("a fault of the program");
            }
        };
        return std::make_shared<Finder>(&devices, &upnpLog);
    }
};

// A place without a device is passed over; a fault of the program is not taken for one, and leaves
// the window with the busy pointer gone, for the program's error box.
TEST(SelectionWindowAddress, AFaultOfTheProgramIsNotTakenForAPlaceWithoutADevice) {
    // This test is built by hand rather than on the fixture because it needs
    // FaultyLocationPlatform in place of FakeDevicePlatform.
    FaultyLocationPlatform platform;
    platform.devices.push_back(
        std::make_shared<FakeDevice>(QStringLiteral("Living room"), QStringLiteral("uuid:a")));
    DeviceSession session{platform};
    DeviceSelectionWindow window{session};
    QStringList errors;
    window.setErrorSink([&errors](const QString& text) { errors.append(text); });
    // The prompt always answers the same address, so the one call below goes straight to
    // findByLocation.
    window.setAddressPrompt([]() -> std::optional<QString> { return QStringLiteral("10.0.5.20"); });
    window.show();
    const QDeadlineTimer deadline(5000);
    while (window.windowTitle() == QStringLiteral("Initializing...") && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

    // clickAddress is called directly so the exception leaves that call itself. The checks below
    // then show that the window cleared the override cursor, reported nothing and kept the
    // searched device.
    EXPECT_THROW(window.clickAddress(), std::logic_error);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(window.deviceList->count(), 1);
}

// A device on another subnet: found at the address the user types, and remembered by its description URL.
TEST_F(SelectionWindowTest, AddressFindsADeviceTheSearchCannotReachAndRemembersWhereItIs) {
    addDevice("Living room", "uuid:a");
    auto remote = std::make_shared<FakeDevice>(QStringLiteral("Upstairs"), QStringLiteral("uuid:far"),
                                               QStringLiteral("http://10.0.5.20:50001/Ircc.xml"));
    remote->answersSearches = false;
    platform.devices.push_back(remote);
    // This old location must be replaced by the remote device's description URL once that device
    // is picked.
    session.location = QStringLiteral("http://old/dmr.xml");
    QStringList typed{QStringLiteral("10.0.5.99"), QStringLiteral("10.0.5.20")};
    window.setAddressPrompt([&typed]() -> std::optional<QString> { return typed.takeFirst(); });
    open();
    ASSERT_EQ(window.deviceList->count(), 1);
    EXPECT_TRUE(window.addressButton->isEnabled());

    window.addressButton->click();
    // The first click reports noDescriptionMessage, filled with the typed address, and adds
    // nothing to the list.
    EXPECT_EQ(errors,
              QStringList{DeviceSelectionWindow::noDescriptionMessage.arg(QStringLiteral("10.0.5.99"))});
    EXPECT_EQ(window.deviceList->count(), 1);
    EXPECT_EQ(platform.upnpLog.filter(QStringLiteral("findByLocation http://10.0.5.99")).size(), 4);

    window.addressButton->click();
    // The second click appends the remote device and selects it, so it sits at index 1 after the
    // searched device.
    ASSERT_EQ(window.deviceList->count(), 2);
    EXPECT_EQ(window.deviceList->currentIndex(), 1);
    EXPECT_EQ(window.deviceList->currentText(), QStringLiteral("Upstairs"));
    window.okButton->click();
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(session.deviceUdn, QStringLiteral("uuid:far"));
    EXPECT_EQ(session.location, QStringLiteral("http://10.0.5.20:50001/Ircc.xml"));
}

// A device picked from the search results empties the location stored by an earlier address
// lookup.
TEST_F(SelectionWindowTest, ADeviceTheSearchFoundForgetsAnAddressGivenBefore) {
    addDevice("Living room", "uuid:a");
    session.location = QStringLiteral("http://10.0.5.20:50001/Ircc.xml");
    open();
    window.deviceList->setCurrentIndex(0);
    window.okButton->click();
    EXPECT_TRUE(session.location.isEmpty());
}

// A search that has not answered yet: the window paints and takes events meanwhile.
TEST(SelectionWindowSearch, TheWindowStaysLiveWhileTheSearchWaitsForAnswers) {
    // findByType blocks on the shared future until the test fulfils the promise, then answers with
    // no devices.
    struct WaitingFinder : IUpnpDeviceFinder {
        std::shared_future<void> answer;
        std::vector<std::shared_ptr<IUpnpDevice>> findByType(const QString&) override {
            answer.wait();
            return {};
        }
        std::shared_ptr<IUpnpDevice> findByUdn(const QString&) override { return nullptr; }
    };
    struct WaitingPlatform : FakeDevicePlatform {
        std::shared_ptr<WaitingFinder> finder = std::make_shared<WaitingFinder>();
        // createFinder always hands back the same finder, so the test can give it its future
        // before the window asks for it.
        std::shared_ptr<IUpnpDeviceFinder> createFinder() override { return finder; }
    };
    WaitingPlatform platform;
    std::promise<void> answer;
    // The future is set before show() because the search thread starts waiting on it once the
    // window is shown.
    platform.finder->answer = answer.get_future().share();
    DeviceSession session(platform);
    DeviceSelectionWindow window(session);
    QStringList errors;
    window.setErrorSink([&errors](const QString& text) { errors.append(text); });
    window.show();
    bool ticked = false;
    // The 30 ms timer fires only if the event loop turns while findByType is blocked. The loop
    // gives up after 2 s.
    QTimer::singleShot(30, [&ticked] { ticked = true; });
    QElapsedTimer clock;
    clock.start();
    while (!ticked && clock.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(ticked) << "the event loop ran while the search waited";
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Initializing..."));
    EXPECT_FALSE(window.okButton->isEnabled());
    // Releases findByType. Its empty answer makes the window report noDevicesMessage, and OK is
    // enabled after that.
    answer.set_value();
    const QDeadlineTimer deadline(5000);
    while (!window.okButton->isEnabled() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Device Setup"));
    EXPECT_EQ(errors, QStringList{DeviceSelectionWindow::noDevicesMessage});
}

} // namespace
} // namespace zappit
