// Shows the command editor with the built-in codes and saves what it draws as a PNG.
// Usage: editor_screenshot OUTPUT.png   (under xvfb-run; QT_FONT_DPI sets the dots per inch)
#include "ui/app/application_fonts.h"
#include "ui/windows/command_editor_window.h"
#include "core/commands/command_slots.h"
#include "core/device/device_session.h"
#include "core/device/system_device_platform.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: editor_screenshot OUTPUT.png\n");
        return 2;
    }
    zappit::loadApplicationFonts();
    zappit::SystemDevicePlatform platform;
    zappit::DeviceSession session(platform);
    zappit::CommandSlots slots;
    zappit::CommandEditorWindow editor(slots, session);
    editor.showEditor();
    editor.testCommandEdit->setText(QStringLiteral("AAAAAQAAAAEAAAAEAw=="));
    const QString output = QString::fromLocal8Bit(argv[1]);
    int status = 1;
    QTimer::singleShot(500, &app, [&] {
        status = editor.grab().save(output) ? 0 : 1;
        app.quit();
    });
    app.exec();
    return status;
}
