#pragma once

#include "ui/app/remote_window.h"
#include "e2e/fixed_mac_platform.h"
#include "e2e/modal_driver.h"
#include "support/file_contents.h"
#include "support/form_wait.h"
#include "support/sim_device.h"

#include <QTemporaryDir>
#include <QUrl>

#include <memory>
#include <optional>
#include <vector>

namespace zappit::test {

// The registration query this program sends with the fixed MAC address of FixedMacPlatform.
inline const QString kRegistrationQuery = QStringLiteral(
    "name=Zappit_001a2b3c4d5e&registrationType=initial&deviceId=TVSideView%3A00-1a-2b-3c-4d-5e");

inline QString pathOf(const QString& url) {
    return QUrl(url).path();
}

inline std::vector<sim::LoggedRequest> httpRequests(const SimulatedDevice& device) {
    return device.httpRequests();
}

// The two registration requests a device received, path form then action form, in arrival order.
inline std::vector<sim::LoggedRequest> registrations(const SimulatedDevice& device) {
    std::vector<sim::LoggedRequest> result;
    for (sim::LoggedRequest& request : httpRequests(device)) {
        const bool pathForm = request.path.endsWith(QLatin1String("/register"));
        const bool actionForm = request.query.startsWith(QLatin1String("action=register&"));
        if (pathForm || actionForm)
            result.push_back(std::move(request));
    }
    return result;
}

// The whole program as it starts, over the real network: the main window with its settings in a
// folder of the test's own, a fixed MAC address, and a driver that answers every modal window.
class ProgramRig {
public:
    explicit ProgramRig(std::optional<QString> mac = FixedMacPlatform::kMac) : platform(std::move(mac)) {}

    void writeSettings(const QByteArray& content) const { writeFileContents(settingsPath(), content); }
    QByteArray readSettings() const { return fileContents(settingsPath()); }
    QString settingsPath() const { return dir.filePath(QStringLiteral("zappit.ini")); }

    // Creates the main window as the program does and runs its start-up sequence, up to the end of
    // its connection.
    RemoteWindow& start(StartMode mode = {}, ModalDriver::SelectionHandler onSelection = {}) {
        driver = std::make_unique<ModalDriver>(std::move(onSelection));
        driver->pins = pins;
        driver->questionAnswer = questionAnswer;
        form = std::make_unique<RemoteWindow>(platform, mode);
        form->setSettingsPath(settingsPath());
        started = form->start();
        EXPECT_TRUE(waitForConnection(*form));
        return *form;
    }

    // What the user answers at the next start: the PINs for the Pairing window, the question boxes.
    QStringList pins;
    QMessageBox::StandardButton questionAnswer = QMessageBox::No;

    QTemporaryDir dir;
    FixedMacPlatform platform;
    std::unique_ptr<ModalDriver> driver;
    std::unique_ptr<RemoteWindow> form;
    bool started = false;
};

} // namespace zappit::test
