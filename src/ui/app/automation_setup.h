#pragma once

#include "core/automation/automation_server.h"

#include <QDBusConnection>

#include <functional>

namespace zappit {

class RemoteWindow;

// Joins the automation server to the main window: clients work on the window's session, slots and
// visibility; closing the window while clients still hold objects asks the user first; a copy
// started for automation ends once its clients are done.
class AutomationSetup {
public:
    // Asked when the main window closes while objects are alive; true ends the program.
    using CloseQuestion = std::function<bool()>;
    static inline const QString closeQuestionCaption =
        QStringLiteral(QT_TRANSLATE_NOOP("zappit::AutomationSetup", "COM Server Warning"));
    static const QString closeQuestionText;

    explicit AutomationSetup(RemoteWindow& form, QDBusConnection connection = QDBusConnection::sessionBus());

    AutomationServer& server() { return server_; }
    void setCloseQuestion(CloseQuestion question) { question_ = std::move(question); }
    // An accepted close of the main window, or the server being done in automation start, ends the
    // event loop. Off until called, so tests can close windows freely.
    void endProgramWithWindow();

    // A quit signal: nobody may be there to answer the close question, so the objects are released
    // and the name given up before the main window closes and saves.
    void endForQuitSignal();

    // Starts serving. A copy started for automation that cannot serve says why on stderr and returns
    // false: nobody could reach it. A user-started copy runs on as a plain remote.
    bool start();

    // The task-modal Yes/No box, No by default.
    static bool askToCloseWithLiveObjects();

private:
    bool confirmClose();

    RemoteWindow& form_;
    AutomationContext context_;
    AutomationServer server_;
    CloseQuestion question_ = &askToCloseWithLiveObjects;
    bool endProgram_ = false;
};

} // namespace zappit
