#pragma once

#include "core/device/device_controller.h"
#include "core/device/device_waker.h"
#include "core/device/tv_control.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QWidget;

namespace zappit {

// The context menu's items for the device's power, inputs and apps, and the remote's look in standby:
// the picture is dimmed while the device says it is in standby. The power is read after each
// connection, when the window is activated and after every power action.
class DeviceControlMenu : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        // Wakes the device by Wake-on-LAN; done gets an empty text once it is connected, else why not.
        std::function<void(std::function<void(const WakeResult&)> done)> wakeDevice;
        // The toggling Power code the Delete key sends, for a device whose description lists none; used
        // only while the device is known to be on.
        std::function<QString()> powerCode;
        std::function<void(const QString&)> reportError;
    };

    static inline const QString noAnswerText =
        QStringLiteral(QT_TRANSLATE_NOOP("zappit::DeviceControlMenu", "The device did not answer."));

    // The items go into `menu` before `before`; the dimming covers `picture`'s area of `window`. The
    // device is asked through `controller`, off the window's thread; the outcome shows once it is in.
    DeviceControlMenu(DeviceController& controller, QMenu* menu, QAction* before, QWidget* window,
                      QWidget* picture, Hooks hooks);

    // Asks the device for its power; the shade follows once it has answered.
    void refreshPower();
    TvControl::Power power() const { return power_; }
    bool dimmed() const;

    QAction* powerOnItem;
    QAction* powerOffItem;
    QMenu* inputsMenu;
    QMenu* appsMenu;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void syncItems();
    void powerOn();
    void powerOff();
    using Read = std::function<std::vector<RestChoice>(DeviceSession&)>;
    using Choose = std::function<void(const RestChoice&)>;
    // Fills a submenu from the list kept for the run; with none yet, a placeholder shows while the
    // device is asked, and the answer (or why there is none) replaces it once it is in.
    void fill(QMenu* submenu, std::optional<std::vector<RestChoice>>& kept, const Read& read, bool checkable,
              const Choose& choose);
    void showChoices(QMenu* submenu, const std::vector<RestChoice>& choices, bool checkable,
                     const Choose& choose);
    static QString failureText(std::exception_ptr error);
    void report(const QString& text) const;
    // Runs work on the device's thread; its failure is reported, and the power read again after it
    // when `thenRefresh`.
    void onDevice(DeviceController::Job work, bool thenRefresh, std::function<void()> then = {});
    void showPower(TvControl::Power power);

    DeviceController& controller_;
    Hooks hooks_;
    QLabel* dim_;
    TvControl::Power power_ = TvControl::Power::Unknown;
    std::optional<std::vector<RestChoice>> inputs_;
    std::optional<std::vector<RestChoice>> apps_;
};

} // namespace zappit
