/*
 * Tests how AutomationSetup joins a RemoteWindow to the automation server on a D-Bus daemon
 * private to the test. The fixture builds the bus, the window and the setup (on a connection named
 * "server") in that order, swaps the close question for a counter with a preset answer, and starts
 * the server. Each test then plays a client on a second connection named "client": call sends one
 * method call and waits for the reply, and createInstance asks the root object for a new object
 * and returns its path. The last test checks the real close question by clicking its message box.
 */
#include "ui/app/automation_setup.h"

#include "ui/app/remote_window.h"
#include "core/automation/private_bus.h"
#include "support/fake_device_platform.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace zappit {
namespace {

using testing::FakeDevicePlatform;
using testing::FakeService;

// The main window with the automation server joined to it, on a bus of the test's own; the
// question at close answered by the test.
class AutomationSetupTest : public ::testing::Test {
protected:
    void SetUp() override {
        bus = std::make_unique<test::PrivateBus>(dir.path(), QProcessEnvironment::systemEnvironment());
        form = std::make_unique<RemoteWindow>(platform, StartMode());
        form->setSettingsPath(dir.filePath("zappit.ini"));
        setup =
            std::make_unique<AutomationSetup>(*form, QDBusConnection::connectToBus(bus->address(), "server"));
        // No message box appears: each close asks this lambda, which counts the question and
        // returns whatever the test put in answer beforehand.
        setup->setCloseQuestion([this] {
            ++asked;
            return answer;
        });
        ASSERT_TRUE(setup->start());
    }
    void TearDown() override {
        // The setup is built from *form, so it goes before the window does.
        setup.reset();
        form.reset();
        // Qt reuses a named connection while it is open, so without this the next test's "server"
        // and "client" would still be tied to this test's bus.
        QDBusConnection::disconnectFromBus("server");
        QDBusConnection::disconnectFromBus("client");
    }

    // The reply is awaited by spinning the event loop, which the server in this same process needs
    // in order to answer. The 6-second wait outlasts the 5-second call timeout, so a call that
    // gets no answer ends as an error reply.
    QDBusMessage call(const QString& path, const QString& interface, const QString& method,
                      const QVariantList& arguments = {}) {
        QDBusMessage message =
            QDBusMessage::createMethodCall(AutomationServer::serviceName, path, interface, method);
        message.setArguments(arguments);
        const QDBusPendingCall pending =
            QDBusConnection::connectToBus(bus->address(), "client").asyncCall(message, 5000);
        EXPECT_TRUE(QTest::qWaitFor([&] { return pending.isFinished(); }, 6000));
        return pending.reply();
    }
    QString createInstance() {
        // When the call fails the reply has no arguments, so value(0) is empty and the path
        // returned is empty.
        return call(AutomationServer::objectPath, "Zappit.SonyZappit", "CreateInstance")
            .arguments()
            .value(0)
            .value<QDBusObjectPath>()
            .path();
    }

    QTemporaryDir dir;
    std::unique_ptr<test::PrivateBus> bus;
    FakeDevicePlatform platform;
    std::unique_ptr<RemoteWindow> form;
    std::unique_ptr<AutomationSetup> setup;
    int asked = 0;
    bool answer = false;
};

TEST_F(AutomationSetupTest, ClosingWithLiveObjectsAsksFirst) {
    form->show();
    form->session().irccService = std::make_shared<FakeService>(DeviceSession::irccServiceId);
    const QString path = createInstance();
    // The object created above is the one live object that makes the close ask first.
    ASSERT_EQ(setup->server().liveObjects(), 1);

    // No: the window stays, without its device session, so clients get 0 from SendIRCC.
    answer = false;
    EXPECT_FALSE(form->close());
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->session().hasIrccService());
    // The declined close ended the device session, so SendIRCC has no service to send through and
    // answers 0.
    EXPECT_EQ(call(path, "Zappit.ISonyZappit", "SendIRCC", {"AAAAAQAAAAEAAAASAw=="}).arguments().value(0),
              QVariant(0));

    answer = true;
    EXPECT_TRUE(form->close());
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(AutomationSetupTest, ClosingWithoutObjectsAsksNothing) {
    form->show();
    call(createInstance(), "Zappit.ISonyZappit", "Release");
    EXPECT_TRUE(form->close());
    EXPECT_EQ(asked, 0);
}

// The test never shows the window: HideForm with 0 makes it visible and with 1 hides it.
TEST_F(AutomationSetupTest, ClientsHideAndShowTheWindow) {
    const QString path = createInstance();
    call(path, "Zappit.ISonyZappit", "HideForm", {0});
    EXPECT_TRUE(form->isVisible());
    call(path, "Zappit.ISonyZappit", "HideForm", {1});
    EXPECT_FALSE(form->isVisible());
}

TEST_F(AutomationSetupTest, ACopyStartedForAutomationThatCannotServeSaysSo) {
    RemoteWindow hidden(platform, StartMode(StartMode::Kind::Automation));
    AutomationSetup second(hidden, QDBusConnection::connectToBus(bus->address(), "second"));
    // The bus name is already owned by the "server" connection, so a copy started for automation
    // has nothing to serve and start fails.
    EXPECT_FALSE(second.start());
    // A user-started copy runs on as a plain remote.
    RemoteWindow visible(platform, StartMode());
    AutomationSetup third(visible, QDBusConnection::connectToBus(bus->address(), "third"));
    EXPECT_TRUE(third.start());
}

TEST(AutomationCloseQuestion, WarnsWithYesAndNoAndNoByDefault) {
    QString caption, text;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    // The timer fires inside the message box's modal loop, reads the box and answers No, and that
    // answer becomes the return value checked below.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        caption = box->windowTitle();
        text = box->text();
        defaultButton = box->standardButton(box->defaultButton());
        EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
        box->button(QMessageBox::No)->click();
    });
    EXPECT_FALSE(AutomationSetup::askToCloseWithLiveObjects());
    EXPECT_EQ(caption, "COM Server Warning");
    EXPECT_EQ(text,
              "There are still active COM objects in this application.  One or more clients may have "
              "references to these objects, so manually closing this application may cause those client "
              "application(s) to fail.\n\nAre you sure you want to close this application?");
    EXPECT_EQ(defaultButton, QMessageBox::No);
}

} // namespace
} // namespace zappit
