// Saves pictures of the context menu and of each window for a person to look at:
//   xvfb-run -a scripts/netns-run build/default/tests/ui/windows/windows_screenshots docs/screenshots
// Xvfb has no window manager, so the tool draws each window's caption in a plain strip above it.
// In another language the windows show its translation (docs/screenshots/menu-de.png): run it under
//   env ZAPPIT_HOME=$PWD/build/default LANG=de_DE.UTF-8 LC_ALL=
#include "ui/app/application_fonts.h"
#include "ui/app/popup_menu.h"
#include "ui/app/remotes_menu.h"
#include "ui/app/remote_window.h"
#include "core/device/system_device_platform.h"
#include "core/app/translations.h"
#include "support/sim_device.h"
#include "ui/windows/about_window.h"
#include "ui/windows/command_list_viewer.h"
#include "ui/windows/text_input_window.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QThread>

#include <iostream>

namespace {

// Runs the event loop for about ms milliseconds, sleeping 10 ms between passes. Painting and
// timers then happen without a busy spin.
void settle(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}

// Returns the window's picture with its title drawn in a 26 pixel strip above it and a 1 pixel
// border on the other sides. For example, a 300×200 window gives a 302×227 image with the content
// drawn at (1, 26).
QImage withCaption(QWidget* window) {
    const QPixmap content = window->grab();
    const int strip = 26;
    QImage image(content.width() + 2, content.height() + strip + 1, QImage::Format_RGB32);
    image.fill(QColor(0x50, 0x50, 0x58));
    QPainter painter(&image);
    painter.setPen(Qt::white);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(13);
    painter.setFont(font);
    // The title is inset 8 pixels on each side and centred vertically in the strip.
    painter.drawText(QRect(8, 0, image.width() - 16, strip), Qt::AlignVCenter | Qt::AlignLeft,
                     window->windowTitle());
    painter.drawPixmap(1, strip, content);
    return image;
}

// Prints the path whether or not the save succeeded, so a failed save shows in the output without
// stopping the run.
bool save(const QImage& image, const QDir& dir, const QString& name) {
    const bool ok = image.save(dir.filePath(name));
    std::cout << (ok ? "saved " : "could not save ") << dir.filePath(name).toStdString() << '\n';
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::cerr << "usage: windows_screenshots OUTPUT_DIR\n";
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // mkpath creates the output directory along with any missing parents and does nothing if it
    // already exists.
    QDir().mkpath(out.path());
    zappit::loadApplicationFonts();
    // Translations are installed before any window is built, so the windows are built with the
    // installed translation.
    zappit::Translations::install(app);

    zappit::test::SimulatedDevice device(zappit::sim::DeviceKind::Tv);
    // The simulated TV's text field holds a sentence, so the text input window has text to show
    // when it is opened.
    device.setTextField(QStringLiteral("Hello from Zappit"));

    zappit::SystemDevicePlatform platform;
    zappit::RemoteWindow form(platform, zappit::StartMode());
    zappit::DeviceSession& session = form.session();
    // The session is pointed at the simulated device directly rather than through a device
    // connection.
    session.baseUrl = device.baseUrl();
    session.documentUrl = device.descriptionUrl();
    session.clientId = QStringLiteral("TVSideView:00-1a-2b-3c-4d-5e");
    session.clientName = QStringLiteral("Zappit_001a2b3c4d5e");
    form.deviceNameLabel->setText(device.friendlyName());
    form.createAuxiliaryWindows();
    // The menu is given form as its Qt parent, so it is deleted along with form.
    new zappit::RemotesMenu(form.contextMenu, form.popupMenu()->aboutItem, zappit::RemoteName(), &form);
    form.move(20, 20);
    form.show();
    settle(300);

    bool ok = true;
    // The context menu is a popup window of its own, so the screen area covering the form's frame
    // and the menu, plus 10 pixels all round, is grabbed instead of a single widget.
    form.contextMenu->popup(form.mapToGlobal(QPoint(90, 240)));
    settle(400);
    const QRect menuArea =
        form.frameGeometry().united(form.contextMenu->geometry()).adjusted(-10, -10, 10, 10);
    // ok &= lets every save run while any single failure still makes the exit status 1.
    ok &= save(QGuiApplication::primaryScreen()
                   ->grabWindow(0, menuArea.x(), menuArea.y(), menuArea.width(), menuArea.height())
                   .toImage(),
               out, QStringLiteral("menu.png"));
    form.contextMenu->hide();

    form.commandListViewer->showViewer(zappit::ViewerMode::CommandList);
    settle(300);
    ok &= save(withCaption(form.commandListViewer), out, QStringLiteral("viewer.png"));
    form.commandListViewer->close();

    form.clickTextInput();
    settle(300);
    ok &= save(withCaption(form.textInputWindow), out, QStringLiteral("text-input.png"));
    form.textInputWindow->close();

    zappit::AboutWindow about(zappit::AboutTargets::configured(), &form);
    about.show();
    settle(300);
    ok &= save(withCaption(&about), out, QStringLiteral("about.png"));
    about.close();
    return ok ? 0 : 1;
}
