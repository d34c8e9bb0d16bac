/*
 * Builds the remote's secondary windows and menu entries once, from one device controller and the
 * remote's hooks, and wires them together. The text input window and the command list viewer share
 * one runner, which posts their device exchange onto the controller and hands any exception to
 * their completion callback. The popup menu's hooks for the viewer and About are filled in here
 * before the menu is built. The device control items are placed relative to the popup menu's
 * Command Setup item. A display watcher makes every display change re-apply the pointing hand
 * cursor.
 */
#include "ui/app/auxiliary_windows.h"

#include "ui/picture/clickable_picture.h"
#include "ui/app/device_control_menu.h"
#include "ui/app/popup_menu.h"
#include "ui/windows/about_window.h"
#include "ui/windows/command_list_viewer.h"
#include "core/remote/display_change_watcher.h"
#include "ui/windows/text_input_window.h"

#include <QCursor>
#include <QMenu>
#include <QWidget>

namespace zappit {

AuxiliaryWindows::AuxiliaryWindows(QWidget* remote, DeviceController& controller, QMenu* menu,
                                   QWidget* picture, Hooks hooks)
    : QObject(remote), remote_(remote) {
    // The text input window is parented to remote, so Qt deletes it with the remote; the viewer
    // has no parent and is owned by viewer_ alone.
    textInput_ = new TextInputWindow(controller.session(), remote);
    viewer_ = std::make_unique<CommandListViewer>(controller.session(), hooks.deviceName);
    // The runner holds controller by reference, so the controller must outlive both windows that
    // keep it. The session argument is ignored: the exchange only needs to run on the controller's
    // side, and done receives its exception, or a null one on success.
    const auto onDevice = [&controller](std::function<void()> exchange,
                                        std::function<void(std::exception_ptr)> done) {
        controller.post([exchange = std::move(exchange)](DeviceSession&) { exchange(); }, std::move(done));
    };
    textInput_->setRunner(onDevice);
    viewer_->setRunner(onDevice);

    PopupMenu::Hooks items = hooks.items;
    items.getCommandList = [this] { viewer_->showViewer(ViewerMode::CommandList); };
    items.getDeviceDoc = [this] { viewer_->showViewer(ViewerMode::DeviceDocument); };
    items.about = [remote] { AboutWindow::showAbout(remote); };
    popupMenu_ = new PopupMenu(menu, std::move(items), remote);

    DeviceControlMenu::Hooks control;
    control.wakeDevice = hooks.wakeForPower;
    control.powerCode = hooks.powerCode;
    control.reportError = hooks.items.reportError;
    // Passing commandSetupItem as the insertion point puts Power On, Power Off, Inputs and Apps
    // directly above Command Setup.
    deviceControl_ = new DeviceControlMenu(controller, menu, popupMenu_->commandSetupItem, remote, picture,
                                           std::move(control));

    displayWatcher_ = new DisplayChangeWatcher(remote);
    connect(displayWatcher_, &DisplayChangeWatcher::displayChanged, this,
            &AuxiliaryWindows::refreshHandCursors);
}

AuxiliaryWindows::~AuxiliaryWindows() = default;

void AuxiliaryWindows::showTextInput() {
    textInput_->showWindow();
}

void AuxiliaryWindows::refreshPower() {
    deviceControl_->refreshPower();
}

void AuxiliaryWindows::refreshHandCursors() {
    // The hand over the buttons and labels is taken afresh for the new screens, at their size.
    const QCursor hand(Qt::PointingHandCursor);
    for (ClickablePicture* image : remote_->findChildren<ClickablePicture*>())
        image->setHotCursor(hand);
    // Only widgets that set their own cursor, and set it to the pointing hand, are reset; the
    // others keep whatever they inherit.
    for (QWidget* child : remote_->findChildren<QWidget*>()) {
        if (child->testAttribute(Qt::WA_SetCursor) && child->cursor().shape() == Qt::PointingHandCursor)
            child->setCursor(hand);
    }
}

} // namespace zappit
