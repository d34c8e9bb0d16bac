/*
 * A modal device picker: once shown, it searches for UPnP root devices, lists their friendly
 * names, and keeps their UDNs in a parallel list. OK with a valid selection hands the UDN to the
 * session. Any way of closing releases the finder and the found devices.
 */
#include "device/device_selection_window.h"

#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>
#include <QTimer>

namespace zappit {

// The window has a fixed size, and its controls are placed at fixed positions.
TForm3::TForm3(DeviceSession& session, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      session_(session) {
    setWindowTitle(QStringLiteral("Initializing..."));
    setFixedSize(328, 167);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(51, 51, 51));
    setPalette(background);
    setAutoFillBackground(true);
    setFont(QFont(QStringLiteral("Tahoma"), 8));

    Label1 = new QLabel(QStringLiteral("Select Your SONY Device:"), this);
    Label1->move(24, 22);
    QPalette silver = Label1->palette();
    silver.setColor(QPalette::WindowText, QColor(192, 192, 192));
    Label1->setPalette(silver);

    ComboBox1 = new QComboBox(this);
    ComboBox1->setEditable(false);
    ComboBox1->setGeometry(24, 40, 281, ComboBox1->sizeHint().height());
    ComboBox1->setEnabled(false);

    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setGeometry(128, 120, 75, 25);
    Button1->setDefault(true);
    // The list and OK stay disabled until the search has ended.
    Button1->setEnabled(false);
    connect(Button1, &QPushButton::clicked, this, &TForm3::Button1Click);

    errorSink_ = [this](const QString& text) { QMessageBox::critical(this, QStringLiteral("Error"), text); };
}

TForm3::~TForm3() = default;

void TForm3::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // showEvent fires again each time the window is re-shown; the search runs only on the first
    // showing.
    if (searched_)
        return;
    searched_ = true;
    // Queued so the window is painted with its "Initializing..." title before the search blocks.
    QTimer::singleShot(0, this, &TForm3::FormActivate);
}

void TForm3::FormActivate() {
    finder_ = session_.platform().createFinder();
    // Blocks until the search returns; the list is filled only after that.
    found_ = finder_->findByType(QStringLiteral("upnp:rootdevice"));
    for (const std::shared_ptr<IUpnpDevice>& device : found_) {
        ComboBox1->addItem(device->friendlyName());
        ComboBox2.append(device->uniqueDeviceName());
    }
    // Nothing is preselected, so OK without a choice rejects the dialog.
    ComboBox1->setCurrentIndex(-1);
    if (found_.empty())
        errorSink_(noDevicesMessage);
    setWindowTitle(QStringLiteral("Device Setup"));
    ComboBox1->setEnabled(true);
    Button1->setEnabled(true);
}

void TForm3::Button1Click() {
    const int index = ComboBox1->currentIndex();
    // An index outside the UDN list or an empty name rejects rather than choosing a device.
    if (index < 0 || index >= ComboBox2.size() || ComboBox1->currentText().isEmpty()) {
        reject();
        return;
    }
    // chooseDevice also clears what was derived for the previous device.
    session_.chooseDevice(ComboBox2.at(index));
    accept();
}

// Accept, reject and the close button all pass through done, so the cleanup runs once on every way
// out.
void TForm3::done(int result) {
    FormClose();
    QDialog::done(result);
}

void TForm3::FormClose() {
    found_.clear();
    finder_.reset();
}

} // namespace zappit
