#include "ui/windows/device_selection_window.h"

#include "core/platform/error.h"
#include "core/app/translations.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>
#include <QTimer>

#include <exception>
#include <future>

namespace zappit {

DeviceSelectionWindow::DeviceSelectionWindow(DeviceSession& session, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      session_(session) {
    setWindowTitle(tr("Initializing..."));
    setFixedSize(328, 167);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(51, 51, 51));
    setPalette(background);
    setAutoFillBackground(true);
    setFont(QFont(QStringLiteral("Tahoma"), 8));

    promptLabel = new QLabel(tr("Select Your SONY Device:"), this);
    promptLabel->move(24, 22);
    QPalette silver = promptLabel->palette();
    silver.setColor(QPalette::WindowText, QColor(192, 192, 192));
    promptLabel->setPalette(silver);

    deviceList = new QComboBox(this);
    deviceList->setEditable(false);
    deviceList->setGeometry(24, 40, 281, deviceList->sizeHint().height());
    deviceList->setEnabled(false);
    promptLabel->setBuddy(deviceList);

    okButton = new QPushButton(tr("OK"), this);
    okButton->setGeometry(128, 120, 75, 25);
    okButton->setDefault(true);
    okButton->setEnabled(false);
    connect(okButton, &QPushButton::clicked, this, &DeviceSelectionWindow::clickOk);

    addressButton = new QPushButton(tr("Address..."), this);
    addressButton->setGeometry(230, 120, 75, 25);
    addressButton->setAutoDefault(false);
    addressButton->setEnabled(false);
    connect(addressButton, &QPushButton::clicked, this, &DeviceSelectionWindow::clickAddress);
    addressPrompt_ = [this]() -> std::optional<QString> {
        bool ok = false;
        const QString text = QInputDialog::getText(
            this, tr("Address"), tr("IP address, host name or description URL of the device:"),
            QLineEdit::Normal, {}, &ok);
        return ok ? std::optional<QString>(text) : std::nullopt;
    };

    errorSink_ = [this](const QString& text) {
        // The text may carry what the user typed: shown as it is.
        QMessageBox box(QMessageBox::Critical, tr("Error"), text, QMessageBox::Ok, this);
        box.setTextFormat(Qt::PlainText);
        box.exec();
    };
}

DeviceSelectionWindow::~DeviceSelectionWindow() = default;

void DeviceSelectionWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (searched_)
        return;
    searched_ = true;
    QTimer::singleShot(0, this, &DeviceSelectionWindow::startSearch);
}

void DeviceSelectionWindow::startSearch() {
    finder_ = session_.platform().createFinder();
    // The search waits seconds for the answers: the window is painted and moved meanwhile.
    search_ = std::async(std::launch::async, [finder = finder_] {
        return finder->findByType(QStringLiteral("upnp:rootdevice"));
    });
    searchPoll_ = new QTimer(this);
    connect(searchPoll_, &QTimer::timeout, this, [this] {
        if (search_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return;
        searchPoll_->stop();
        searchEnded();
    });
    searchPoll_->start(20);
}

void DeviceSelectionWindow::searchEnded() {
    try {
        found_ = search_.get();
    } catch (const Error& error) {
        // Called from the event loop: told here, and the window goes on as after an empty search.
        found_.clear();
        errorSink_(error.text());
    }
    for (const std::shared_ptr<IUpnpDevice>& device : found_)
        addDevice(device->friendlyName(), device->uniqueDeviceName(), {});
    deviceList->setCurrentIndex(-1);
    if (found_.empty())
        errorSink_(Translations::text("zappit::DeviceSelectionWindow", noDevicesMessage));
    setWindowTitle(tr("Device Setup"));
    deviceList->setEnabled(true);
    okButton->setEnabled(true);
    addressButton->setEnabled(true);
    // The controls were disabled when the window became active, so nothing took the focus then; a
    // keyboard user starts at the list, as when the window first appeared with its search done.
    if (focusWidget() == nullptr || !focusWidget()->isEnabled())
        deviceList->setFocus(Qt::OtherFocusReason);
}

void DeviceSelectionWindow::addDevice(const QString& name, const QString& udn, const QString& location) {
    deviceList->addItem(name);
    deviceUdns.append(udn);
    locations_.append(location);
}

void DeviceSelectionWindow::clickAddress() {
    const std::optional<QString> typed = addressPrompt_();
    if (!typed || typed->trimmed().isEmpty() || !finder_)
        return;
    // Every place is asked at once: a host that is off or unreachable costs one wait, not five.
    std::vector<std::future<std::shared_ptr<IUpnpDevice>>> answers;
    const QStringList urls = DeviceAddress::candidates(*typed, paths_);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    for (const QString& url : urls)
        answers.push_back(
            std::async(std::launch::async, [finder = finder_, url] { return finder->findByLocation(url); }));
    int firstNew = -1;
    // A fault of the program is not a place without a device: it goes on to the error box, once the
    // pointer is back.
    std::exception_ptr fault;
    for (size_t i = 0; i < answers.size(); ++i) {
        std::shared_ptr<IUpnpDevice> device;
        try {
            device = answers[i].get();
        } catch (const Error&) {
            // Nothing answered there, or no device description: the other places may have one.
        } catch (...) {
            if (!fault)
                fault = std::current_exception();
        }
        // One device may be described at several of the places; a Sony TV also has several root devices.
        if (!device || deviceUdns.contains(device->uniqueDeviceName()))
            continue;
        found_.push_back(device);
        if (firstNew < 0)
            firstNew = deviceList->count();
        addDevice(device->friendlyName(), device->uniqueDeviceName(), urls.at(int(i)));
    }
    QGuiApplication::restoreOverrideCursor();
    if (fault)
        std::rethrow_exception(fault);
    if (firstNew < 0) {
        errorSink_(
            Translations::text("zappit::DeviceSelectionWindow", noDescriptionMessage).arg(typed->trimmed()));
        return;
    }
    deviceList->setCurrentIndex(firstNew);
}

void DeviceSelectionWindow::clickOk() {
    const int index = deviceList->currentIndex();
    if (index < 0 || index >= deviceUdns.size() || deviceList->currentText().isEmpty()) {
        reject();
        return;
    }
    session_.chooseDevice(deviceUdns.at(index));
    session_.location = locations_.value(index);
    session_.typedLocation = session_.location;
    accept();
}

void DeviceSelectionWindow::done(int result) {
    endSearch();
    QDialog::done(result);
}

void DeviceSelectionWindow::endSearch() {
    // A search still under way is left to end by itself; the window's end waits for it.
    if (searchPoll_ != nullptr)
        searchPoll_->stop();
    found_.clear();
    finder_.reset();
}

} // namespace zappit
