#pragma once

#include "ui/app/popup_menu.h"

#include "core/device/device_controller.h"
#include "core/device/device_waker.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QMenu;
class QWidget;

namespace zappit {

class DeviceControlMenu;
class DisplayChangeWatcher;
class TextInputWindow;
class CommandListViewer;

// The windows and menu items the remote opens, made once the remote itself is up: the text input
// window, the viewer, the context menu's items with the device's power, inputs and apps, and the
// watch on the screens. The remote hands them what they act on through hooks; the device they reach
// through its controller.
class AuxiliaryWindows : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        // The menu's items that act on the remote itself; the ones for the windows made here are
        // filled here.
        PopupMenu::Hooks items;
        // Power On: wakes a device that does not answer, even one that answered when it was connected.
        std::function<void(std::function<void(const WakeResult&)> done)> wakeForPower;
        // The toggling Power code for a device whose description lists none.
        std::function<QString()> powerCode;
        // What the remote's bottom line shows: the viewer names the device by it.
        std::function<QString()> deviceName;
    };

    // The items go into `menu`, the standby shade over `picture`; the windows belong to `remote`.
    AuxiliaryWindows(QWidget* remote, DeviceController& controller, QMenu* menu, QWidget* picture,
                     Hooks hooks);
    ~AuxiliaryWindows() override;

    TextInputWindow* textInput() const { return textInput_; }
    CommandListViewer* viewer() const { return viewer_.get(); }
    PopupMenu* popupMenu() const { return popupMenu_; }
    DeviceControlMenu* deviceControl() const { return deviceControl_; }

    void showTextInput();
    // Reads the device's power again.
    void refreshPower();

private:
    void refreshHandCursors();

    QWidget* remote_;
    TextInputWindow* textInput_ = nullptr;
    // The viewer is large; as a window of its own rather than one kept above the remote, it can go
    // behind the remote like any other window.
    std::unique_ptr<CommandListViewer> viewer_;
    PopupMenu* popupMenu_ = nullptr;
    DeviceControlMenu* deviceControl_ = nullptr;
    DisplayChangeWatcher* displayWatcher_ = nullptr;
};

} // namespace zappit
