/*
 * Answers the program's modal windows during a test from a 10 ms timer started at construction.
 * Each poll takes the active modal: message boxes are recorded and closed, Pairing windows are
 * recorded and given the next PIN or cancelled, and a device selection window goes to the handler
 * or is rejected. Any other modal still open after giveUpAfter is rejected or closed, and gaveUp_
 * is set.
 */
#include "e2e/modal_driver.h"

#include "ui/windows/device_selection_window.h"
#include "ui/windows/pairing_window.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zappit::test {

ModalDriver::ModalDriver(SelectionHandler onSelection, std::chrono::milliseconds giveUpAfter)
    : onSelection_(std::move(onSelection)), giveUpAfter_(giveUpAfter) {
    // The search blocks the window's thread for seconds; the timer simply fires again afterwards.
    timer_.setInterval(10);
    connect(&timer_, &QTimer::timeout, this, &ModalDriver::poll);
    timer_.start();
}

QStringList ModalDriver::texts() const {
    QStringList result;
    for (const Message& message : messages)
        result.append(message.text);
    return result;
}

// current_ and currentSince_ time how long one modal stays up; with none open the clock resets, so
// a window that reopens starts a new wait.
void ModalDriver::poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) {
        current_ = nullptr;
        return;
    }
    if (modal != current_) {
        current_ = modal;
        currentSince_ = std::chrono::steady_clock::now();
    }
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        messages.append({box->windowTitle(), box->text(), box->icon()});
        // A box with a Yes button counts as a question and gets questionAnswer; every other box
        // gets Ok.
        box->done(box->standardButtons().testFlag(QMessageBox::Yes) ? questionAnswer : QMessageBox::Ok);
        return;
    }
    if (auto* pairing = qobject_cast<PairingWindow*>(modal)) {
        pairings.append({pairing->windowTitle(), pairing->promptLabel->text(), pairing->parentWidget(),
                         pairing->isModal()});
        if (pins.isEmpty()) {
            pairing->cancelButton->click();
        } else {
            pairing->pinEdit->setText(pins.takeFirst());
            pairing->okButton->click();
        }
        return;
    }
    // Until its OK button is enabled, the selection window falls through to the give-up check
    // below.
    if (auto* selection = qobject_cast<DeviceSelectionWindow*>(modal);
        selection && selection->okButton->isEnabled()) {
        ++selectionsSeen_;
        if (onSelection_)
            onSelection_(*selection);
        else
            selection->reject();
        return;
    }
    if (std::chrono::steady_clock::now() - currentSince_ > giveUpAfter_) {
        gaveUp_ = true;
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    }
}

} // namespace zappit::test
