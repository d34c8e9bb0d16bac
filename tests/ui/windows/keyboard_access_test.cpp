// The windows besides the remote as someone without a mouse, or with a screen reader, meets them:
// every control the keyboard reaches has a name to be read out, and About's links open from the keys.
#include "ui/windows/command_editor_window.h"
#include "ui/windows/device_selection_window.h"
#include "support/fake_device_platform.h"
#include "ui/windows/about_window.h"
#include "ui/windows/command_list_viewer.h"
#include "ui/windows/pairing_window.h"
#include "ui/windows/text_input_window.h"

#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace zappit {
namespace {

// Each window is built but never shown. A child widget counts as reached when its focus policy
// includes Tab and it is visible relative to its window, and every reached control must have a
// non-blank accessible name.
TEST(KeyboardAccess, EveryControlTheKeyboardReachesHasANameToBeReadOut) {
    testing::FakeDevicePlatform platform;
    DeviceSession session(platform);
    CommandSlots slots;
    QWidget owner;
    // windows is declared after owner, so the windows are destroyed first while owner still
    // exists.
    std::vector<std::unique_ptr<QWidget>> windows;
    windows.push_back(std::make_unique<TextInputWindow>(session, &owner));
    windows.push_back(std::make_unique<DeviceSelectionWindow>(session));
    windows.push_back(std::make_unique<CommandListViewer>(session, [] { return QStringLiteral("TV"); }));
    windows.push_back(std::make_unique<CommandEditorWindow>(slots, session));
    windows.push_back(std::make_unique<AboutWindow>(AboutTargets::configured(), nullptr, [](const QUrl&) {}));
    windows.push_back(std::make_unique<PairingWindow>(QStringLiteral("BRAVIA"), nullptr));
    for (const auto& window : windows) {
        int reached = 0;
        for (QWidget* control : window->findChildren<QWidget*>()) {
            // isVisibleTo is used because the windows are not shown, which means isVisible would
            // be false for every control.
            if (!(control->focusPolicy() & Qt::TabFocus) || !control->isVisibleTo(window.get()))
                continue;
            ++reached;
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
            ASSERT_NE(accessible, nullptr);
            EXPECT_FALSE(accessible->text(QAccessible::Name).trimmed().isEmpty())
                << window->metaObject()->className() << ": " << control->metaObject()->className() << " "
                << control->objectName().toStdString();
        }
        // At least one control must be reached per window, so a window whose controls are all
        // hidden or unfocusable cannot pass by default.
        EXPECT_GT(reached, 0) << window->metaObject()->className();
    }
}

// When the window opens, OK has focus. Tab then moves through the donation image, maker label and
// contact label and comes back to OK.
TEST(KeyboardAccess, AboutsLinksAreReachedWithTabAndOpenedWithSpaceOrEnterWhileEnterAtFirstIsOk) {
    AboutTargets targets;
    targets.maker = QStringLiteral("Maker, 2026");
    targets.webPage = QUrl(QStringLiteral("https://example.org/zappit"));
    targets.mailAddress = QStringLiteral("zappit@example.org");
    targets.donationPage = QUrl(QStringLiteral("https://example.org/donate"));
    QList<QUrl> opened;
    AboutWindow about(targets, nullptr, [&](const QUrl& url) { opened.append(url); });
    about.show();
    about.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&about));
    EXPECT_EQ(about.focusWidget(), about.okButton);

    const struct {
        QWidget* focus;
        Qt::Key key;
        QUrl opens;
    } steps[] = {
        {about.donationImage, Qt::Key_Space, targets.donationPage},
        {about.makerLabel, Qt::Key_Return, targets.webPage},
        {about.contactLabel, Qt::Key_Enter, QUrl(QStringLiteral("mailto:zappit@example.org"))},
    };
    for (const auto& step : steps) {
        // Each Tab is sent to the current focus widget, and the assertion stops the loop if focus
        // landed elsewhere.
        QTest::keyClick(about.focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(about.focusWidget(), step.focus);
        opened.clear();
        QTest::keyClick(step.focus, step.key);
        // Each key opens exactly its own target. The contact label builds a mailto URL from
        // mailAddress, and Key_Enter is the keypad key while Key_Return is the main one.
        EXPECT_EQ(opened, QList<QUrl>{step.opens});
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(about.donationImage)->text(QAccessible::Name),
              QStringLiteral("Donate"));

    QTest::keyClick(about.focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(about.focusWidget(), about.okButton);
    // Return on OK closes the dialog as accepted, just as Enter would when the window first opens.
    QTest::keyClick(about.okButton, Qt::Key_Return);
    EXPECT_FALSE(about.isVisible());
    EXPECT_EQ(about.result(), QDialog::Accepted);
}

} // namespace
} // namespace zappit
