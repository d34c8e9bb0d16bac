#include "ui/app/application_fonts.h"
#include "core/app/command_line_help.h"
#include "ui/app/popup_menu.h"
#include "ui/app/quit_signals.h"
#include "ui/app/remotes_menu.h"
#include "ui/app/server_registration.h"
#include "core/app/start_mode.h"
#include "ui/windows/top_level_error.h"
#include "ui/app/zappit_application.h"
#include "ui/app/remote_window.h"
#include "ui/windows/command_editor_window.h"
#include "ui/app/automation_setup.h"
#include "core/automation/service_registration.h"
#include "core/device/system_device_platform.h"
#include "core/app/program_paths.h"
#include "core/app/translations.h"

#include <cstdio>

namespace {

QStringList argumentsOf(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

int printAndEnd(const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stdout);
    return 0;
}

int refuseUsage(const QString& reason) {
    std::fprintf(stderr, "zappit: %s\n", reason.toLocal8Bit().constData());
    return zappit::StartMode::usageExitCode;
}

// The switches that do their work and end the program, in the user's language.
int runAtOnce(int argc, char** argv) {
    // These need no display, so they work from a plain terminal or an install script.
    QCoreApplication console(argc, argv);
    zappit::Translations::install(console);
    const zappit::StartMode mode = zappit::StartMode::fromArguments(argumentsOf(argc, argv));
    if (mode.kind() == zappit::StartMode::Kind::ShowHelp)
        return printAndEnd(zappit::helpText());
    if (mode.kind() == zappit::StartMode::Kind::ShowVersion)
        return printAndEnd(zappit::versionText());
    if (mode.kind() == zappit::StartMode::Kind::WrongUsage)
        return refuseUsage(mode.usageError());
    zappit::ProgramPaths::useRemote(mode.remote());
    return zappit::runServerRegistration(mode.kind());
}

} // namespace

int main(int argc, char** argv) {
    zappit::StartMode mode = zappit::StartMode::fromArguments(argumentsOf(argc, argv));
    if (mode.endsAtOnce())
        return runAtOnce(argc, argv);
    zappit::ZappitApplication app(argc, argv);
    zappit::Translations::install(app);
    if (mode.asksForRemoteName()) {
        const std::optional<zappit::RemoteName> chosen =
            zappit::RemotesMenu::askNewName(zappit::RemotesMenu::dialogQuestion(nullptr));
        if (!chosen)
            return 0;
        mode.chooseRemote(*chosen);
    }
    zappit::ProgramPaths::useRemote(mode.remote());
    const bool newRemote =
        !mode.remote().isDefault() && !zappit::ProgramPaths::remoteNames().contains(mode.remote().text());
    // The window's class (WM_CLASS "zappit", "Zappit") and, on Wayland, its app id name the
    // installed desktop entry, so the desktop shows the entry's name and icon for the window. A named
    // remote's window has a class and entry of its own, so the task list tells the remotes apart.
    QApplication::setApplicationName(mode.remote().isDefault()
                                         ? QStringLiteral("Zappit")
                                         : QStringLiteral("Zappit-") + mode.remote().text());
    QGuiApplication::setDesktopFileName(mode.remote().desktopFileName());
    zappit::loadApplicationFonts();
    if (newRemote)
        zappit::registerNewRemote();

    zappit::SystemDevicePlatform platform;
    zappit::RemoteWindow form(platform, mode);
    form.setWindowTitle(mode.remote().windowTitle());
    // Clients can reach this copy from now on, like a class object registered before any window;
    // their calls are served once the event loop runs.
    zappit::AutomationSetup automation(form);
    automation.endProgramWithWindow();
    if (!automation.start())
        return 1;

    if (!form.start())
        return 0;

    // The other windows are created after the main window, in this order, and live to the end:
    // the text input window, the command list viewer, then the command editor, whose creation loads
    // the command slots.
    form.createAuxiliaryWindows();
    zappit::CommandEditorWindow editor(form.commandSlots(), form.session(), &form);
    editor.setRunner([&form](std::function<void()> exchange, std::function<void(std::exception_ptr)> done) {
        form.controller().post([exchange = std::move(exchange)](zappit::DeviceSession&) { exchange(); },
                               std::move(done));
    });
    zappit::PopupMenu::Hooks& menu = form.popupMenu()->hooks();
    menu.commandSetup = [&editor] { editor.showEditor(); };
    // Their failures reach the top-level handler's message box; success says nothing.
    menu.registerServer = &zappit::registerServer;
    menu.unregisterServer = &zappit::unregisterServer;
    // Owned by the context menu.
    new zappit::RemotesMenu(form.contextMenu, form.popupMenu()->aboutItem, mode.remote(), &form);
    try {
        editor.loadCommands();
    } catch (const std::exception& e) {
        // The event loop's handler is not running yet; show the text the same way it would.
        zappit::showTopLevelError(QString::fromStdString(e.what()));
    }

    // In automation start the window stays hidden until an automation client shows it.
    if (!mode.isAutomation())
        form.show();

    // Asked to quit by the session (SIGTERM at logout) or by Ctrl+C: close the main window the usual
    // way, so that the device session ends and the settings are saved, without asking about live
    // automation objects, and end every event loop, a modal window's too. A signal during start-up
    // still ends the program at once; the next start derives again whatever this one had not saved.
    zappit::QuitSignals quitSignals;
    QObject::connect(&quitSignals, &zappit::QuitSignals::quitRequested, &form,
                     [&automation] { automation.endForQuitSignal(); });
    return QApplication::exec();
}
