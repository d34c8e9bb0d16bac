/*
 * Ties the remote window to the automation server. The constructor builds an AutomationContext of
 * callbacks into the window and hands it to the server, then makes the window ask confirmClose()
 * before it closes. start() reports whether the program may go on, and endProgramWithWindow()
 * makes the program quit when the window closes or the server finishes. endForQuitSignal()
 * withdraws the service and exits without asking anyone.
 */
#include "ui/app/automation_setup.h"

#include "ui/app/remote_window.h"
#include "core/app/translations.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>

namespace zappit {

// QT_TRANSLATE_NOOP only marks the text for extraction; it is translated when shown, through
// Translations::text.
const QString AutomationSetup::closeQuestionText = QStringLiteral(QT_TRANSLATE_NOOP(
    "zappit::AutomationSetup", "There are still active COM objects in this application.  One or more "
                               "clients may have references to these objects, so manually closing "
                               "this application may cause those client application(s) to fail.\n\n"
                               "Are you sure you want to close this application?"));

namespace {

// Each callback captures the window by reference, so the context must not be used after the window
// is destroyed.
AutomationContext contextOf(RemoteWindow& form) {
    return AutomationContext{
        form.session(),
        form.commandSlots(),
        [&form](bool hidden) {
            if (hidden) {
                form.hide();
            } else {
                form.show();
                form.raise();
                form.activateWindow();
            }
        },
        [&form](std::function<void(const WakeResult&)> done) { form.wakeDevice(std::move(done)); },
        [&form](std::function<void(const WakeResult&)> done) { form.wakeDevice(std::move(done), true); },
        [&form] { form.refreshPower(); },
        [&form](AutomationContext::DeviceJob job, AutomationContext::JobDone done) {
            form.controller().post(std::move(job), std::move(done));
        }};
}

// A zero-time single shot runs quit from the event loop, after the current close or signal handler
// returns.
void quitSoon() {
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

} // namespace

// server_ is given context_, so context_ must be declared before server_ in the class for this
// initialisation to be valid.
AutomationSetup::AutomationSetup(RemoteWindow& form, QDBusConnection connection)
    : form_(form), context_(contextOf(form)),
      server_(context_, form.startMode().isAutomation(), std::move(connection)) {
    server_.setBusName(form.startMode().remote().busName());
    form_.setCloseConfirmation([this] { return confirmClose(); });
}

void AutomationSetup::endProgramWithWindow() {
    endProgram_ = true;
    // Closing some other window while the remote is hidden must not end the program under its
    // clients; the remote's own close decides.
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(&server_, &AutomationServer::finished, qApp, &quitSoon);
}

bool AutomationSetup::confirmClose() {
    // The question is asked only when clients still hold live objects; with none, the window
    // closes at once.
    const bool close = server_.liveObjects() == 0 || question_();
    if (close && endProgram_)
        quitSoon();
    return close;
}

void AutomationSetup::endForQuitSignal() {
    // The bus name is withdrawn first, so no client call arrives while the window is closing.
    server_.withdraw();
    form_.close();
    // quit() would give the windows a say; the session is ending whatever they answer.
    QCoreApplication::exit(0);
}

bool AutomationSetup::start() {
    const AutomationServer::Outcome outcome = server_.start();
    // Outside automation start mode, failing to serve only means no automation; the window still
    // runs.
    if (outcome == AutomationServer::Outcome::Serving || !form_.startMode().isAutomation())
        return true;
    const char* reason = outcome == AutomationServer::Outcome::NameTaken
                             ? "another copy of Zappit already serves automation clients"
                             : "there is no session bus to serve automation clients on";
    std::fprintf(stderr, "Zappit: %s\n", reason);
    return false;
}

bool AutomationSetup::askToCloseWithLiveObjects() {
    QMessageBox box(QMessageBox::Warning, Translations::text("zappit::AutomationSetup", closeQuestionCaption),
                    Translations::text("zappit::AutomationSetup", closeQuestionText),
                    QMessageBox::Yes | QMessageBox::No);
    // No is the default, so pressing Enter keeps the program open.
    box.setDefaultButton(QMessageBox::No);
    box.setWindowModality(Qt::ApplicationModal);
    return box.exec() == QMessageBox::Yes;
}

} // namespace zappit
