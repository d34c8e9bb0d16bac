#pragma once

#include "device/device_session.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;

namespace zappit {

// Lists the UPnP root devices on the network by friendly name and lets the user pick the device to
// control. Created for one showing: the search starts once the window is on screen, and OK with a
// device selected puts its UDN in the session.
class TForm3 : public QDialog {
    Q_OBJECT
public:
    static inline const QString noDevicesMessage =
        QStringLiteral("Cannot Find any Devices! Check your Network.");

    TForm3(DeviceSession& session, QWidget* parent = nullptr);
    ~TForm3() override;

    // Where "no devices" is told; a modal box owned by this window unless replaced (tests record it).
    void setErrorSink(std::function<void(const QString&)> sink) { errorSink_ = std::move(sink); }

    QLabel* Label1;
    QComboBox* ComboBox1;
    QPushButton* Button1;

    // Runs the search and fills the lists; called once after the window is first shown.
    void FormActivate();
    void Button1Click();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void FormClose();

    DeviceSession& session_;
    std::function<void(const QString&)> errorSink_;
    // The UDNs of the listed devices, in the order of ComboBox1's names.
    QStringList ComboBox2;
    std::shared_ptr<IUpnpDeviceFinder> finder_;
    std::vector<std::shared_ptr<IUpnpDevice>> found_;
    bool searched_ = false;
};

} // namespace zappit
