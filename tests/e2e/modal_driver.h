#pragma once

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

namespace zappit {
class DeviceSelectionWindow;
}

class QWidget;

namespace zappit::test {

// Stands in for the user in front of the modal windows the program opens while a test drives it:
// every message box is written down and dismissed with OK, the Pairing window gets the test's PINs,
// and the device selection window is handed to the test once its search has finished. A modal window still
// open after the give-up time is rejected, so a test that goes wrong fails instead of hanging.
class ModalDriver : public QObject {
    Q_OBJECT
public:
    struct Message {
        QString title;
        QString text;
        QMessageBox::Icon icon;
    };
    using SelectionHandler = std::function<void(DeviceSelectionWindow&)>;

    explicit ModalDriver(SelectionHandler onSelection = {},
                         std::chrono::milliseconds giveUpAfter = std::chrono::seconds(30));

    QList<Message> messages;
    QStringList texts() const;
    // What a question box (Yes and No) is answered with.
    QMessageBox::StandardButton questionAnswer = QMessageBox::No;

    // Each Pairing window takes the next PIN and OK; with none left, Cancel.
    QStringList pins;
    struct Pairing {
        QString caption;
        QString text;
        QWidget* owner;
        bool modal;
    };
    QList<Pairing> pairings;
    int selectionsSeen() const { return selectionsSeen_; }
    bool gaveUp() const { return gaveUp_; }

private:
    void poll();

    SelectionHandler onSelection_;
    std::chrono::milliseconds giveUpAfter_;
    QTimer timer_;
    QWidget* current_ = nullptr;
    std::chrono::steady_clock::time_point currentSince_;
    int selectionsSeen_ = 0;
    bool gaveUp_ = false;
};

} // namespace zappit::test
