#pragma once

#include "core/device/device_session.h"

#include <QDialog>

class QTimer;

#include "core/device/device_address.h"

#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;

namespace zappit {

// Lists the UPnP root devices on the network by friendly name and lets the user pick the device to
// control. Created for one showing: the search starts once the window is on screen, and OK with a
// device selected puts its UDN in the session.
class DeviceSelectionWindow : public QDialog {
    Q_OBJECT
public:
    static inline const QString noDevicesMessage = QStringLiteral(
        QT_TRANSLATE_NOOP("zappit::DeviceSelectionWindow", "Cannot Find any Devices! Check your Network."));

    DeviceSelectionWindow(DeviceSession& session, QWidget* parent = nullptr);
    ~DeviceSelectionWindow() override;

    static inline const QString noDescriptionMessage = QStringLiteral(
        QT_TRANSLATE_NOOP("zappit::DeviceSelectionWindow", "No device description was found at %1."));

    // Where "no devices" is told; a modal box owned by this window unless replaced (tests record it).
    void setErrorSink(std::function<void(const QString&)> sink) { errorSink_ = std::move(sink); }
    // Asks for the address of a device the search does not reach; nothing when the user cancels. A
    // text box unless replaced.
    void setAddressPrompt(std::function<std::optional<QString>()> prompt) {
        addressPrompt_ = std::move(prompt);
    }
    // The description paths tried on the host typed; the ones real devices use unless replaced.
    void setDescriptionPaths(std::vector<DeviceAddress::DescriptionPath> paths) { paths_ = std::move(paths); }

    QLabel* promptLabel;
    QComboBox* deviceList;
    QPushButton* okButton;
    // "Address...": a device the search cannot reach (another subnet), by address or description URL.
    QPushButton* addressButton;

    // Starts the search, which runs on a thread of its own while the window stays live; the lists
    // fill once it has ended. Called once after the window is first shown.
    void startSearch();
    void clickOk();
    void clickAddress();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void endSearch();
    void addDevice(const QString& name, const QString& udn, const QString& location);
    void searchEnded();

    DeviceSession& session_;
    std::function<void(const QString&)> errorSink_;
    // The UDNs of the listed devices, in the order of deviceList's names.
    QStringList deviceUdns;
    // The description URL of each device entered by address; empty for those the search found.
    QStringList locations_;
    std::function<std::optional<QString>()> addressPrompt_;
    std::vector<DeviceAddress::DescriptionPath> paths_ = DeviceAddress::knownPaths();
    std::shared_ptr<IUpnpDeviceFinder> finder_;
    std::vector<std::shared_ptr<IUpnpDevice>> found_;
    bool searched_ = false;
    std::future<std::vector<std::shared_ptr<IUpnpDevice>>> search_;
    QTimer* searchPoll_ = nullptr;
};

} // namespace zappit
