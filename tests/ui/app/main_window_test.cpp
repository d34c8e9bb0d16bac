#include "ui/app/remote_window.h"

#include "support/fake_device_platform.h"
#include "support/file_contents.h"
#include "support/form_wait.h"

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>

#include <gtest/gtest.h>

namespace zappit {
namespace {

using testing::FakeDevice;
using testing::FakeDevicePlatform;

const QString tvUdn = QStringLiteral("uuid:tv");

// Lets the test look at the window while a connection waits for the device.
class WatchedPlatform : public FakeDevicePlatform {
public:
    HttpResponse httpGetWithin(const QString& url, const HttpHeaders& headers,
                               std::chrono::milliseconds timeLimit) override {
        if (duringGet)
            duringGet();
        return FakeDevicePlatform::httpGetWithin(url, headers, timeLimit);
    }
    std::function<void()> duringGet;
};

bool pointerIs(Qt::CursorShape shape) {
    return QApplication::overrideCursor() != nullptr && QApplication::overrideCursor()->shape() == shape;
}

// Runs fn on the window's thread and waits for it: the connection asks the device from a thread of
// its own, and what the window shows meanwhile is read where the window lives, after everything the
// connection told it so far.
void onWindowThread(QObject* window, const std::function<void()>& fn) {
    if (QThread::currentThread() == window->thread())
        fn();
    else
        QMetaObject::invokeMethod(window, fn, Qt::BlockingQueuedConnection);
}

// A main window over a pretend network with one TV, its settings in a folder of the test's own,
// its messages and selection windows recorded instead of shown.
class MainWindowTest : public ::testing::Test {
protected:
    MainWindowTest() {
        const QString documentUrl = QStringLiteral("http://127.0.0.1:8080/dmr.xml");
        auto tv = std::make_shared<FakeDevice>(QStringLiteral("BRAVIA"), tvUdn, documentUrl);
        tv->addIrccService();
        platform.devices.push_back(tv);
        platform.pages[documentUrl] =
            "<root xmlns:av='urn:schemas-sony-com:av'><device><av:X_CERS_ActionList_URL>"
            "http://127.0.0.1:8080/cers/ActionList.xml</av:X_CERS_ActionList_URL></device></root>";
        platform.pages[QStringLiteral("http://127.0.0.1:8080/cers/ActionList.xml")] =
            "<actionList><action name='register' "
            "url='http://127.0.0.1:8080/cers/api/register'/></actionList>";
        platform.answerUnknownWith404 = true;
    }

    std::unique_ptr<RemoteWindow> makeWindow(StartMode mode = {}) {
        auto form = std::make_unique<RemoteWindow>(platform, mode);
        form->setSettingsPath(settingsPath());
        form->setWarningSink([this](const QString& text) { warnings.append(text); });
        form->setDeviceSelection([this, window = form.get()](QWidget* owner) {
            selectionOwners.append(owner);
            if (!pick)
                return false;
            window->session().chooseDevice(*pick);
            return true;
        });
        return form;
    }

    QString settingsPath() const { return dir.filePath(QStringLiteral("zappit.ini")); }
    void writeSettings(const QByteArray& content) const { test::writeFileContents(settingsPath(), content); }
    QByteArray readSettings() const { return test::fileContents(settingsPath()); }

    QTemporaryDir dir;
    WatchedPlatform platform;
    QStringList warnings;
    QList<QWidget*> selectionOwners;
    std::optional<QString> pick;
};

TEST_F(MainWindowTest, FirstStartPicksConnectsAndSavesEveryKey) {
    pick = tvUdn;
    auto form = makeWindow();
    ASSERT_TRUE(form->start());
    ASSERT_TRUE(test::waitForConnection(*form));
    EXPECT_EQ(selectionOwners, QList<QWidget*>{nullptr});
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'|').toStdString();
    EXPECT_EQ(form->deviceNameLabel->text(), QStringLiteral("BRAVIA"));
    EXPECT_TRUE(form->session().hasIrccService());
    EXPECT_EQ(form->session().baseUrl, QStringLiteral("http://127.0.0.1:8080/cers/api"));
    EXPECT_FALSE(form->firstRun());

    form->move(40, 50);
    form->close();
    EXPECT_FALSE(form->session().hasIrccService());
    EXPECT_EQ(
        readSettings(),
        QByteArray("[Settings]\r\nUdn=uuid:tv\r\nDevurl=http://127.0.0.1:8080/cers/api\r\n"
                   "PrevChannel=1\r\nWidgets=1\r\nFirstrun=0\r\nWleft=40\r\nWtop=50\r\n"
                   "MAC=00-1a-2b-3c-4d-5e\r\nLocation=http://127.0.0.1:8080/dmr.xml\r\nLocationTyped=0\r\n"));

    // The next start goes straight to the remembered device, without documents or selection.
    platform.requests.clear();
    selectionOwners.clear();
    auto again = makeWindow();
    ASSERT_TRUE(again->start());
    ASSERT_TRUE(test::waitForConnection(*again));
    EXPECT_TRUE(selectionOwners.isEmpty());
    EXPECT_EQ(again->pos(), QPoint(40, 50));
    EXPECT_EQ(platform.requestedUrls().size(), 2);
    EXPECT_TRUE(platform.requestedUrls().front().startsWith(
        QStringLiteral("http://127.0.0.1:8080/cers/api/register?")));
}

TEST_F(MainWindowTest, FirstStartWithoutOkEndsAndWritesNothing) {
    for (const StartMode& mode : {StartMode(), StartMode(StartMode::Kind::Automation)}) {
        selectionOwners.clear();
        auto form = makeWindow(mode);
        EXPECT_FALSE(form->start());
        EXPECT_EQ(selectionOwners.size(), 1);
        EXPECT_TRUE(platform.upnpLog.isEmpty());
        EXPECT_FALSE(QFile::exists(settingsPath()));
    }
}

TEST_F(MainWindowTest, NoRememberedDeviceWarnsOnceUnlessAutomation) {
    writeSettings("[Settings]\r\nFirstrun=0\r\n");
    auto form = makeWindow();
    ASSERT_TRUE(form->start());
    ASSERT_TRUE(test::waitForConnection(*form));
    EXPECT_TRUE(selectionOwners.isEmpty());
    EXPECT_EQ(warnings, QStringList{QStringLiteral("Cannot Initialize Remote Device !")});
    EXPECT_EQ(form->deviceNameLabel->text(), QStringLiteral("NO DEVICE !"));

    warnings.clear();
    auto hidden = makeWindow(StartMode(StartMode::Kind::Automation));
    ASSERT_TRUE(hidden->start());
    ASSERT_TRUE(test::waitForConnection(*hidden));
    hidden->session().chooseDevice(QStringLiteral("uuid:missing-device"));
    hidden->connectDevice();
    ASSERT_TRUE(test::waitForConnection(*hidden));
    EXPECT_TRUE(warnings.isEmpty());
}

TEST_F(MainWindowTest, AConnectionShowsTheBusyPointerAndWhatItWaitsFor) {
    writeSettings("[Settings]\r\nFirstrun=0\r\nUdn=uuid:tv\r\n");
    auto form = makeWindow();
    QStringList labels;
    int busy = 0;
    platform.duringGet = [&] {
        onWindowThread(form.get(), [&] {
            labels.append(form->deviceNameLabel->text());
            busy += pointerIs(Qt::WaitCursor) ? 1 : 0;
        });
    };
    // At the start the window is not on screen: the pointer alone says the program is busy, and the
    // label only takes the name of the device found.
    ASSERT_TRUE(form->start());
    ASSERT_TRUE(test::waitForConnection(*form));
    EXPECT_EQ(labels, QStringList(4, QStringLiteral("BRAVIA")));
    EXPECT_EQ(busy, 4);

    form->show();
    labels.clear();
    busy = 0;
    form->connectDevice();
    ASSERT_TRUE(test::waitForConnection(*form));
    // The base URL is known now: only the two registrations are waited for.
    EXPECT_EQ(labels, QStringList(2, QStringLiteral("Registering with the device...")));
    EXPECT_EQ(busy, 2);
    EXPECT_EQ(form->deviceNameLabel->text(), QStringLiteral("BRAVIA"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // A warning is answered with the usual pointer; the name shown before stays.
    bool arrowAtWarning = false;
    form->setWarningSink([&](const QString&) { arrowAtWarning = pointerIs(Qt::ArrowCursor); });
    form->session().chooseDevice(QStringLiteral("uuid:missing-device"));
    form->connectDevice();
    ASSERT_TRUE(test::waitForConnection(*form));
    EXPECT_TRUE(arrowAtWarning);
    EXPECT_EQ(form->deviceNameLabel->text(), QStringLiteral("BRAVIA"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(MainWindowTest, OptionsAndPositionComeFromTheSettings) {
    writeSettings("[Settings]\r\nFirstrun=0\r\nPrevChannel=0\r\nWidgets=0\r\nWleft=abc\r\nWtop=300\r\n");
    auto form = makeWindow();
    form->start();
    ASSERT_TRUE(test::waitForConnection(*form));
    EXPECT_FALSE(form->prevChannel());
    EXPECT_FALSE(form->widgets());
    EXPECT_EQ(form->pos(), QPoint(360, 300));
}

TEST_F(MainWindowTest, DeviceSetupConnectsOnlyAfterOk) {
    writeSettings("[Settings]\r\nFirstrun=0\r\nUdn=uuid:tv\r\nDevurl=http://127.0.0.1:8080/"
                  "old\r\nMAC=aa-bb-cc-dd-ee-ff\r\n");
    auto form = makeWindow();
    form->start();
    ASSERT_TRUE(test::waitForConnection(*form));
    platform.requests.clear();

    form->setupDevice();
    ASSERT_TRUE(test::waitForConnection(*form));
    EXPECT_EQ(selectionOwners, QList<QWidget*>{form.get()});
    EXPECT_TRUE(platform.requests.empty());
    EXPECT_EQ(form->session().baseUrl, QStringLiteral("http://127.0.0.1:8080/old"));

    pick = tvUdn;
    form->setupDevice();
    ASSERT_TRUE(test::waitForConnection(*form));
    // The same device chosen again: its base URL and MAC address are derived anew.
    EXPECT_EQ(form->session().baseUrl, QStringLiteral("http://127.0.0.1:8080/cers/api"));
    EXPECT_EQ(form->session().macAddress, QStringLiteral("00-1a-2b-3c-4d-5e"));
    EXPECT_EQ(platform.requestedUrls().first(), QStringLiteral("http://127.0.0.1:8080/dmr.xml"));
}

// Closed while the device is slow to answer, the window goes from the screen at once; the close
// then waits for the exchange under way.
TEST_F(MainWindowTest, ACloseDuringAnExchangeHidesTheWindowBeforeItWaits) {
    writeSettings("[Settings]\r\nFirstrun=0\r\nUdn=uuid:tv\r\n");
    auto form = makeWindow();
    std::atomic<int> answered{0};
    platform.duringGet = [&answered] {
        QThread::msleep(50);
        ++answered;
    };
    struct HideWatch : QObject {
        std::atomic<int>& answered;
        int answeredAtHide = -1;
        explicit HideWatch(std::atomic<int>& count) : answered(count) {}
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Hide && answeredAtHide < 0)
                answeredAtHide = answered.load();
            return false;
        }
    } watch(answered);
    ASSERT_TRUE(form->start());
    form->show();
    form->installEventFilter(&watch);
    EXPECT_TRUE(form->close());
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(answered.load(), 4) << "the close waited for the connection";
    EXPECT_LT(watch.answeredAtHide, 4) << "hidden before the connection had ended";
    form->removeEventFilter(&watch);
}

// "Device Setup" chosen while the device is slow to answer returns at once; the selection opens
// once the exchange under way has ended, and once however often it was chosen meanwhile.
TEST_F(MainWindowTest, DeviceSetupDuringAnExchangeOpensOnceItHasEndedWithoutWaitingForIt) {
    writeSettings("[Settings]\r\nFirstrun=0\r\nUdn=uuid:tv\r\n");
    auto form = makeWindow();
    std::atomic<int> answered{0};
    platform.duringGet = [&answered] {
        QThread::msleep(50);
        ++answered;
    };
    int selections = 0;
    int answeredAtSelection = -1;
    form->setDeviceSelection([&](QWidget*) {
        ++selections;
        answeredAtSelection = answered.load();
        return false;
    });
    ASSERT_TRUE(form->start());
    form->setupDevice();
    form->setupDevice();
    EXPECT_EQ(selections, 0) << "the selection waited for nothing: the connection is under way";
    EXPECT_LT(answered.load(), 4) << "the window waited for the connection";
    ASSERT_TRUE(test::waitForConnection(*form));
    QCoreApplication::processEvents();
    EXPECT_EQ(selections, 1);
    EXPECT_EQ(answeredAtSelection, 4) << "the selection opened before the connection had ended";
}

TEST_F(MainWindowTest, DeclinedCloseKeepsRunningWithoutSessionAndSavesAgainLater) {
    writeSettings("[Settings]\r\nFirstrun=0\r\nUdn=uuid:tv\r\n");
    auto form = makeWindow();
    form->start();
    ASSERT_TRUE(test::waitForConnection(*form));
    form->show();
    bool endProgram = false;
    form->setCloseConfirmation([&] { return endProgram; });
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->session().hasIrccService());
    EXPECT_TRUE(readSettings().contains("Udn=uuid:tv"));

    pick = QStringLiteral("uuid:other");
    form->setupDevice();
    ASSERT_TRUE(test::waitForConnection(*form));
    endProgram = true;
    EXPECT_TRUE(form->close());
    EXPECT_TRUE(readSettings().contains("Udn=uuid:other"));
}

// A new cookie or key that cannot be saved is told at once, naming the file and the reason: unsaved,
// it would be gone at the next start.
TEST_F(MainWindowTest, ANewCredentialThatCannotBeSavedIsToldWithTheFileAndTheReason) {
    // A TV without X-CERS whose REST service pairs at once, handing out a cookie.
    const QString restTv = QStringLiteral("uuid:rest");
    const QString documentUrl = QStringLiteral("http://127.0.0.1:52323/dmr.xml");
    auto tv = std::make_shared<FakeDevice>(QStringLiteral("BRAVIA KDL-32W706B"), restTv, documentUrl);
    tv->addIrccService();
    platform.devices.push_back(tv);
    platform.pages[documentUrl] =
        "<root xmlns:av='urn:schemas-sony-com:av'><device><av:X_ScalarWebAPI_BaseURL>"
        "http://127.0.0.1:52323/sony</av:X_ScalarWebAPI_BaseURL></device></root>";
    HttpResponse paired;
    paired.status = 200;
    paired.body = R"({"result":[],"id":1})";
    paired.setCookies = {"auth=fresh; max-age=1209600"};
    platform.answers[QStringLiteral("http://127.0.0.1:52323/sony/accessControl")] = paired;

    const struct {
        const char* what;
        bool key;
    } cases[] = {{"a new cookie", false}, {"a new pre-shared key", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        warnings.clear();
        writeSettings("[Settings]\r\nFirstrun=0\r\nUdn=uuid:tv\r\n");
        auto form = makeWindow();
        ASSERT_TRUE(form->start());
        ASSERT_TRUE(test::waitForConnection(*form));
        ASSERT_TRUE(warnings.isEmpty()) << warnings.join(u'|').toStdString();
        // The folder of the settings is gone by now.
        const QString unwritable = dir.filePath(QStringLiteral("gone/zappit.ini"));
        form->setSettingsPath(unwritable);
        if (c.key) {
            form->setKeyAsker(
                [](const QString&) { return std::optional<QString>(QStringLiteral("sesame")); });
            form->setupPreSharedKey();
            ASSERT_TRUE(test::waitForConnection(*form));
        } else {
            pick = restTv;
            form->setupDevice();
            ASSERT_TRUE(test::waitForConnection(*form));
            pick.reset();
            EXPECT_EQ(form->session().credentials.cookie, QStringLiteral("auth=fresh"));
        }
        ASSERT_EQ(warnings.size(), 1) << warnings.join(u'|').toStdString();
        const QString prefix = QStringLiteral("Cannot save the pairing to %1: ").arg(unwritable);
        EXPECT_TRUE(warnings[0].startsWith(prefix)) << warnings[0].toStdString();
        EXPECT_GT(warnings[0].size(), prefix.size()) << "the reason";

        // Saved fine: not a word.
        warnings.clear();
        form->setSettingsPath(settingsPath());
        form->session().credentials.psk = QStringLiteral("other");
        form->setKeyAsker([](const QString&) { return std::optional<QString>(QStringLiteral("sesame")); });
        form->setupPreSharedKey();
        ASSERT_TRUE(test::waitForConnection(*form));
        EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'|').toStdString();
        EXPECT_TRUE(readSettings().contains("Psk=sesame"));
        form->setCloseConfirmation([] { return true; });
        form->close();
    }
}

} // namespace
} // namespace zappit
