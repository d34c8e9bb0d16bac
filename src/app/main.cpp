#include "app/application_fonts.h"
#include "app/server_registration.h"
#include "app/start_mode.h"
#include "app/zappit_application.h"
#include "app/zappit_form.h"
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
    // In automation start the window stays hidden until an automation client shows it.
    if (!mode.isAutomation())
        form.show();
    return QApplication::exec();
}
