/*
 * Tests the windows around the remote against simulated devices and fake platforms. They cover
 * when the text input window fetches and sends, plain-text display of device-supplied names, the
 * command list viewer's sizing and fetching, the About window's targets and keys, how targets are
 * resolved, and how display changes are merged. Simulated devices record their HTTP requests, so
 * several tests count requests by name to show when a window talks to the device.
 */
#include "ui/windows/top_level_error.h"
#include "ui/app/remote_window.h"
#include "ui/windows/device_selection_window.h"
#include "support/fake_device_platform.h"
#include "ui/windows/about_window.h"
#include "ui/windows/command_list_viewer.h"
#include "core/remote/display_change_watcher.h"
#include "ui/windows/pairing_window.h"
#include "ui/windows/text_input_window.h"

#include "support/form_wait.h"
#include "support/sim_session.h"

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QMessageBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace zappit {
namespace {

using sim::DeviceKind;
using sim::SimulatorFault;
using test::requestsFor;
using test::SimSession;
using test::SimulatedDevice;

// The members are built in order: device, then the session that reaches it, then mainWindow, then
// the form that takes both.
class TextInputWindowTest : public ::testing::Test {
protected:
    SimulatedDevice device{DeviceKind::Tv};
    SimSession sim{device};
    QWidget mainWindow;
    TextInputWindow form{sim.session, &mainWindow};
};

// Opening the form reads the field with one getText, centres the form on the main window to within
// 4 pixels Manhattan distance, and focuses the line edit.
TEST_F(TextInputWindowTest, OpeningReadsTheFieldOnceAndEnterSends) {
    device.setTextField(QStringLiteral("abc"));
    mainWindow.setGeometry(300, 100, 188, 658);
    mainWindow.show();
    form.showWindow();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Text Input Window"));
    EXPECT_EQ(form.textEdit->text(), QStringLiteral("abc"));
    EXPECT_EQ(requestsFor(device, QStringLiteral("getText")).size(), 1u);
    EXPECT_LE((form.geometry().center() - mainWindow.frameGeometry().center()).manhattanLength(), 4);
    EXPECT_EQ(form.focusWidget(), form.textEdit);

    // Opening it again while it is open only brings it to the front.
    form.showWindow();
    EXPECT_EQ(requestsFor(device, QStringLiteral("getText")).size(), 1u);

    form.textEdit->setText(QStringLiteral("a b"));
    // Return sends the text without closing the window or clearing the line. The one send shows up
    // as two sendText requests, and a successful send leaves sendStatus empty.
    QTest::keyClick(form.textEdit, Qt::Key_Return);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.textEdit->text(), QStringLiteral("a b"));
    EXPECT_EQ(device.state().textField, QStringLiteral("a b"));
    EXPECT_EQ(requestsFor(device, QStringLiteral("sendText")).size(), 2u);
    EXPECT_EQ(form.sendStatus->text(), QString());

    // Closed and opened again: a new fetch.
    form.close();
    device.setTextField(QStringLiteral("next"));
    form.showWindow();
    EXPECT_EQ(form.textEdit->text(), QStringLiteral("next"));
    EXPECT_EQ(requestsFor(device, QStringLiteral("getText")).size(), 2u);
}

// A field with no text leaves the typed text in place, even though the open logs two getText
// requests.
TEST_F(TextInputWindowTest, AFieldWithoutTextOrAnUnreachableDeviceKeepsWhatWasTyped) {
    form.textEdit->setText(QStringLiteral("typed"));
    device.setTextField(QString());
    form.showWindow();
    EXPECT_EQ(form.textEdit->text(), QStringLiteral("typed"));
    EXPECT_EQ(requestsFor(device, QStringLiteral("getText")).size(), 2u);
    form.close();

    // With baseUrl cleared, the device cannot be reached. Sending then makes no request, keeps the
    // text and says so in sendStatus.
    sim.session.baseUrl.clear();
    form.showWindow();
    form.sendButton->click();
    EXPECT_EQ(form.textEdit->text(), QStringLiteral("typed"));
    EXPECT_EQ(requestsFor(device, QStringLiteral("sendText")).size(), 0u);
    EXPECT_EQ(form.sendStatus->text(), QStringLiteral("The device did not answer; the text was not sent."));
}

TEST_F(TextInputWindowTest, ASendWhileNoFieldIsOpenSaysSoAndKeepsTheText) {
    // nullopt stands for no open text field, unlike the empty QString used below, which is an open
    // field with no text.
    device.setTextField(std::nullopt);
    form.showWindow();
    form.textEdit->setText(QStringLiteral("typed"));
    form.sendButton->click();
    EXPECT_EQ(requestsFor(device, QStringLiteral("sendText")).size(), 2u);
    EXPECT_EQ(form.sendStatus->text(),
              QStringLiteral("The device has no text field open; the text was not sent."));
    // The status is forced to plain text, so no markup in it is rendered.
    EXPECT_EQ(form.sendStatus->textFormat(), Qt::PlainText);
    EXPECT_EQ(form.textEdit->text(), QStringLiteral("typed"));

    // Once the field is open, the same text goes through and the line is cleared.
    device.setTextField(QString());
    form.sendButton->click();
    EXPECT_EQ(device.state().textField, QStringLiteral("typed"));
    EXPECT_EQ(form.sendStatus->text(), QString());
}

// Names a device may give itself to put markup into the program's windows.
const QString kHostileNames[] = {
    QStringLiteral("<b>x</b><img src=\"file:///etc/hostname\">"),
    QStringLiteral("<a href=\"http://example.invalid/\">Update now</a>"),
    QStringLiteral("<table><tr><td>TV</td></tr></table>&amp;"),
};

// The text of the message box the call opens, and whether it was shown as plain text.
std::pair<QString, bool> messageBoxOf(const std::function<void()>& open) {
    // The zero timer fires once open() enters the message box's modal loop. It records the box's
    // text and whether its format is plain, then accepts the box to end that loop. If no modal box
    // is active at that moment, the result stays an empty string with false.
    std::pair<QString, bool> seen;
    QTimer::singleShot(0, [&seen] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            seen = {box->text(), box->textFormat() == Qt::PlainText};
            box->accept();
        }
    });
    open();
    return seen;
}

TEST(DeviceText, IsShownAsPlainTextInTheRemoteTheSelectionListThePinWindowAndMessageBoxes) {
    // Each name is fed through every place a device's name is shown. Each check compares the raw
    // text and requires plain text format, so the markup is shown as characters.
    for (const QString& name : kHostileNames) {
        SCOPED_TRACE(name.toStdString());
        testing::FakeDevicePlatform platform;
        auto device = std::make_shared<testing::FakeDevice>(name, QStringLiteral("uuid:hostile"));
        device->addIrccService();
        platform.devices.push_back(device);

        RemoteWindow remote(platform, StartMode());
        remote.setWarningSink([](const QString&) {});
        remote.session().deviceUdn = QStringLiteral("uuid:hostile");
        remote.connectDevice();
        ASSERT_TRUE(test::waitForConnection(remote));
        EXPECT_EQ(remote.deviceNameLabel->text(), name);
        EXPECT_EQ(remote.deviceNameLabel->textFormat(), Qt::PlainText);

        // The selection window shares the remote's session and runs its own search, which finds
        // the same single fake device.
        DeviceSelectionWindow selection(remote.session());
        selection.setErrorSink([](const QString&) {});
        selection.show();
        // The search ends on a thread of its own; its answer is taken up from the event loop.
        const QDeadlineTimer searched(10000);
        while (!selection.okButton->isEnabled() && !searched.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_EQ(selection.deviceList->count(), 1);
        EXPECT_EQ(selection.deviceList->itemText(0), name);

        PairingWindow pairing(name, nullptr);
        EXPECT_EQ(pairing.promptLabel->text(), "Enter the PIN shown on " + name + ":");
        EXPECT_EQ(pairing.promptLabel->textFormat(), Qt::PlainText);

        // A SOAP fault's description reaches the user through the program's error box.
        const QString fault = QStringLiteral("UPnP error 800: ") + name;
        // The error text must come back unchanged from the box and be shown as plain text.
        EXPECT_EQ(messageBoxOf([&] { showTopLevelError(fault); }), std::make_pair(fault, true));
    }
}

TEST(CommandListViewer, SizeFollowsThePixelsPerInch) {
    struct Case {
        qreal dpi;
        QSize size;
    };
    // At 96 dpi the designed size is returned as it is, and the other sizes scale by dpi/96 with
    // halves rounded up. For example, 685×1.5 = 1027.5 gives 1028, and 630×1.25 = 787.5 gives 788.
    for (const Case& c : {Case{96, {685, 630}}, Case{144, {1028, 945}}, Case{120, {856, 788}}})
        EXPECT_EQ(CommandListViewer::scaledSize(CommandListViewer::designedClientSize, c.dpi), c.size)
            << c.dpi;
}

TEST(CommandListViewer, FetchesOnlyWhenOpenedAndNamesTheDevice) {
    SimulatedDevice device(DeviceKind::Tv);
    SimSession sim(device);
    QString deviceLine = device.friendlyName();
    CommandListViewer viewer(sim.session, [&] { return deviceLine; });

    viewer.showViewer(ViewerMode::CommandList);
    EXPECT_EQ(viewer.windowTitle(), "IRCC Commandlist for " + device.friendlyName());
    const QStringList lines = viewer.textView->toPlainText().split(QLatin1Char('\n'));
    // The first line is a header naming the URL that was fetched, and the device's XML follows on
    // the next line.
    EXPECT_EQ(lines.first(), "-- " + device.baseUrl() + "/getRemoteCommandList --");
    EXPECT_TRUE(lines.value(1).startsWith(QStringLiteral("<remoteCommandList")));
    EXPECT_TRUE(viewer.textView->toPlainText().contains(QStringLiteral("name=\"VolumeUp\"")));

    // The other item while it is open: brought to the front, nothing fetched, nothing replaced.
    const size_t before = device.httpRequests().size();
    viewer.showViewer(ViewerMode::DeviceDocument);
    EXPECT_EQ(device.httpRequests().size(), before);
    EXPECT_TRUE(viewer.windowTitle().startsWith(QStringLiteral("IRCC Commandlist for ")));

    viewer.close();
    viewer.showViewer(ViewerMode::DeviceDocument);
    EXPECT_EQ(viewer.windowTitle(), "Device document for " + device.friendlyName());
    EXPECT_TRUE(viewer.textView->toPlainText().startsWith("-- " + device.descriptionUrl() + " --\n<root"));

    // No device: the caption says so and the text stays empty, without a word.
    viewer.close();
    sim.session.baseUrl.clear();
    deviceLine = QStringLiteral("NO DEVICE !");
    viewer.showViewer(ViewerMode::CommandList);
    EXPECT_EQ(viewer.windowTitle(), QStringLiteral("IRCC Commandlist for NO DEVICE !"));
    EXPECT_TRUE(viewer.textView->toPlainText().isEmpty());
}

TEST(CommandListViewer, AnAnswerThatIsNoXmlShowsOnlyTheHeader) {
    SimulatedDevice device(DeviceKind::Tv, {SimulatorFault::MalformedXml});
    SimSession sim(device);
    CommandListViewer viewer(sim.session, [] { return QStringLiteral("TV"); });
    viewer.showViewer(ViewerMode::CommandList);
    // An answer that is not XML leaves only the header line, without a trailing newline.
    EXPECT_EQ(viewer.textView->toPlainText(), "-- " + device.baseUrl() + "/getRemoteCommandList --");
}

TEST(AboutWindow, ShowsTheTitleAndOpensEachTarget) {
    AboutTargets targets;
    targets.maker = QStringLiteral("Maker, 2026");
    targets.webPage = QUrl(QStringLiteral("https://example.org/zappit"));
    targets.mailAddress = QStringLiteral("zappit@example.org");
    targets.donationPage = QUrl(QStringLiteral("https://example.org/donate?button=x"));
    QList<QUrl> opened;
    AboutWindow about(targets, nullptr, [&](const QUrl& url) { opened.append(url); });
    about.show();
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About..."));
    EXPECT_EQ(about.titleLabel->text(), QStringLiteral(" Zappit For SONY Devices  1.3.1"));
    // The About window's size is fixed, so it is checked to the pixel.
    EXPECT_EQ(about.size(), QSize(438, 271));
    EXPECT_FALSE(about.iconLabel->pixmap().isNull());
    EXPECT_EQ(about.makerLabel->text(), targets.maker);
    EXPECT_EQ(about.contactLabel->text(), targets.mailAddress);

    // Each of the three items shows a pointing hand and opens its own target on a left click, and
    // the order of opened follows the order of the clicks.
    for (QWidget* item : {static_cast<QWidget*>(about.makerLabel), static_cast<QWidget*>(about.contactLabel),
                          static_cast<QWidget*>(about.donationImage)}) {
        EXPECT_EQ(item->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(item, Qt::LeftButton);
    }
    // A right click is no click.
    QTest::mouseClick(about.makerLabel, Qt::RightButton);
    EXPECT_EQ(opened, (QList<QUrl>{targets.webPage, QUrl(QStringLiteral("mailto:zappit@example.org")),
                                   targets.donationPage}));
    EXPECT_TRUE(about.isVisible());

    // Only OK closes the window, and it accepts. Opening targets leaves it visible.
    QTest::mouseClick(about.okButton, Qt::LeftButton);
    EXPECT_FALSE(about.isVisible());
    EXPECT_EQ(about.result(), QDialog::Accepted);
}

// With only maker set, the donation image is hidden, and neither clicks nor clickDonation open
// anything. The maker label also loses its pointing hand.
TEST(AboutWindow, EmptyTargetsAreNoLinks) {
    AboutTargets targets;
    targets.maker = QStringLiteral("Maker, 2026");
    QList<QUrl> opened;
    AboutWindow about(targets, nullptr, [&](const QUrl& url) { opened.append(url); });
    about.show();
    EXPECT_FALSE(about.donationImage->isVisible());
    QTest::mouseClick(about.makerLabel, Qt::LeftButton);
    QTest::mouseClick(about.contactLabel, Qt::LeftButton);
    about.clickDonation();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_NE(about.makerLabel->cursor().shape(), Qt::PointingHandCursor);
}

// When mailAddress is empty, the contact label shows fixed text and opens contactPage instead of a
// mailto URL.
TEST(AboutWindow, WithoutAnAddressTheEmailLineOpensTheContactPage) {
    AboutTargets targets;
    targets.maker = QStringLiteral("Maker, 2026");
    targets.contactPage = QUrl(QStringLiteral("file:///usr/share/doc/zappit/CONTACT.md"));
    QList<QUrl> opened;
    AboutWindow about(targets, nullptr, [&](const QUrl& url) { opened.append(url); });
    about.show();
    EXPECT_EQ(about.contactLabel->text(), QStringLiteral("Questions and problem reports"));
    EXPECT_EQ(about.contactLabel->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(about.contactLabel, Qt::LeftButton);
    EXPECT_EQ(opened, QList<QUrl>{targets.contactPage});
}

// A target without a scheme is joined to the documentation directory as a file URL, and one with a
// scheme is kept as given. When every input is empty, every target is empty and contactText is
// empty too.
TEST(AboutTargets, TargetsWithoutASchemeNameInstalledPages) {
    const AboutTargets targets = AboutTargets::resolved(
        QStringLiteral("Maker, 2026"), QStringLiteral("README.md"), QString(),
        QStringLiteral("help/CONTACT.md"), QStringLiteral("https://example.org/give?b=1"),
        QStringLiteral("/opt/zappit/share/doc/zappit"));
    EXPECT_EQ(targets.webPage, QUrl(QStringLiteral("file:///opt/zappit/share/doc/zappit/README.md")));
    EXPECT_EQ(targets.contactPage,
              QUrl(QStringLiteral("file:///opt/zappit/share/doc/zappit/help/CONTACT.md")));
    EXPECT_EQ(targets.donationPage, QUrl(QStringLiteral("https://example.org/give?b=1")));
    EXPECT_TRUE(targets.mailAddress.isEmpty());

    const AboutTargets empty =
        AboutTargets::resolved({}, {}, {}, {}, {}, QStringLiteral("/usr/share/doc/zappit"));
    EXPECT_TRUE(empty.webPage.isEmpty());
    EXPECT_TRUE(empty.contactPage.isEmpty());
    EXPECT_TRUE(empty.donationPage.isEmpty());
    EXPECT_TRUE(empty.contactText().isEmpty());
}

// The configured targets must all be valid and must not contain ZAPPIT_SOURCE_DIR, so the build
// tree's path does not leak into the About window.
TEST(AboutWindow, TheDefaultBuildShowsAllThreeItemsAndNoPathOfTheBuildMachine) {
    const AboutTargets targets = AboutTargets::configured();
    AboutWindow about(targets, nullptr, [](const QUrl&) {});
    about.show();
    EXPECT_FALSE(about.makerLabel->text().isEmpty());
    EXPECT_FALSE(about.contactLabel->text().isEmpty());
    EXPECT_TRUE(about.donationImage->isVisible());
    for (const QUrl& target : {targets.webPage, targets.contactPage, targets.donationPage}) {
        EXPECT_TRUE(target.isValid()) << target.toString().toStdString();
        EXPECT_FALSE(target.toString().contains(QStringLiteral(ZAPPIT_SOURCE_DIR)))
            << target.toString().toStdString();
    }
}

TEST(DisplayChangeWatcher, ManyChangesAtOnceAreReportedOnce) {
    DisplayChangeWatcher watcher;
    QSignalSpy spy(&watcher, &DisplayChangeWatcher::displayChanged);
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    // Two changes are emitted together. The spy still counts 0 right after them, so the report is
    // deferred and arrives once for both.
    Q_EMIT screen->geometryChanged(QRect(0, 0, 1280, 1024));
    Q_EMIT screen->logicalDotsPerInchChanged(144);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_TRUE(spy.wait(1000));
    QCoreApplication::processEvents();
    EXPECT_EQ(spy.count(), 1);

    // A change of primary screen on its own makes one further report, bringing the count to 2.
    Q_EMIT qGuiApp->primaryScreenChanged(screen);
    EXPECT_TRUE(spy.wait(1000));
    EXPECT_EQ(spy.count(), 2);
}

} // namespace
} // namespace zappit
