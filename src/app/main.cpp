#include "app/application_fonts.h"
#include "app/popup_menu.h"
#include "app/quit_signals.h"
#include "app/server_registration.h"
#include "app/start_mode.h"
#include "app/top_level_error.h"
#include "app/zappit_application.h"
#include "app/zappit_form.h"
#include "commands/command_editor_window.h"
#include "device/system_device_platform.h"

int main(int argc, char** argv) {
    zappit::ZappitApplication app(argc, argv);
    const zappit::StartMode mode = zappit::StartMode::fromArguments(QApplication::arguments());
    if (mode.endsAtOnce()) {
        zappit::runServerRegistration(mode.kind());
        return 0;
    }
    QApplication::setApplicationName(QStringLiteral("Zappit"));
    zappit::loadApplicationFonts();

    zappit::SystemDevicePlatform platform;
    zappit::TZappitForm form(platform, mode);
    if (!form.FormCreate())
        return 0;

    // The other windows are created after the main window, in this order, and live to the end:
    // the text input window, the command list viewer, then the command editor, whose creation loads
    // the command slots.
    form.createAuxiliaryWindows();
    zappit::TForm5 editor(form.commandSlots(), form.session(), &form);
    form.popupMenu()->hooks().commandSetup = [&editor] { editor.showEditor(); };
    try {
        editor.FormCreate();
    } catch (const std::exception& e) {
        // The event loop's handler is not running yet; show the text the same way it would.
        zappit::showTopLevelError(QString::fromStdString(e.what()));
    }

    // In automation start the window stays hidden until an automation client shows it.
    if (!mode.isAutomation())
        form.show();

    // Asked to quit by the session (SIGTERM at logout) or by Ctrl+C: close the main window the usual
    // way, so that the device session ends and the settings are saved. A hidden window's close ends
    // no event loop by itself, hence the quit. A signal during start-up still ends the program at
    // once; the next start derives again whatever this one had not saved.
    zappit::QuitSignals quitSignals;
    QObject::connect(&quitSignals, &zappit::QuitSignals::quitRequested, &form, [&form] {
        if (form.close())
            QApplication::quit();
    });
    return QApplication::exec();
}
