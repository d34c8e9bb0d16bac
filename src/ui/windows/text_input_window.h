#pragma once

#include "core/device/device_session.h"
#include "core/device/device_text_exchange.h"

#include <QDialog>

#include <exception>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zappit {

// "Text Input Window": when it opens it reads the text of the input field the device shows on its
// screen; "Send Text" sends the edited text to that field. A device that does not answer the reading
// leaves the field as it was; a send the device did not take is said in the line under the field,
// which keeps what the user typed.
class TextInputWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr QSize clientSize{329, 105};

    // mainWindow is the window it opens over; it also owns this one.
    TextInputWindow(const DeviceSession& session, QWidget* mainWindow, DeviceTextExchange::Pause pause = {});

    // The main window's "txt input": opens the window centred over the main window, or only brings it
    // to the front when it is already open (no new fetch).
    void showWindow();
    // Runs a device exchange off the window's thread and tells done, on this thread, what it threw;
    // unset, the exchange runs here and now.
    using Runner =
        std::function<void(std::function<void()> exchange, std::function<void(std::exception_ptr)> done)>;
    void setRunner(Runner runner) { runner_ = std::move(runner); }
    // "Send Text". The window stays open and the field keeps its text; sendStatus says whether the
    // device took it.
    void clickSend();

    QLineEdit* textEdit;
    QPushButton* sendButton;
    QLabel* sendStatus;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fetchText();
    Runner runner_;

    DeviceTextExchange exchange_;
};

} // namespace zappit
