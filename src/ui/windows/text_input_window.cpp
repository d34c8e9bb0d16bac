/*
 * Builds the fixed-size text window, fetches the device field's text each time the program shows
 * it, and sends the edited text on a click. Both exchanges go through runner_ when one is set: the
 * exchange fills a shared result slot, and the done callback reads it on the window's thread.
 * Without a runner they run synchronously. Any exception a fetch or send lets out is caught by
 * runReportingErrors and shown with showTopLevelError, so none of them passes through Qt's event
 * dispatch.
 */
#include "ui/windows/text_input_window.h"

#include "ui/windows/top_level_error.h"
#include "ui/windows/pixel_font.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace zappit {

TextInputWindow::TextInputWindow(const DeviceSession& session, QWidget* mainWindow,
                                 DeviceTextExchange::Pause pause)
    : QDialog(mainWindow, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      exchange_(session, std::move(pause)) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(tr("Text Input Window"));
    // The child geometries below are pixel positions inside this 329 by 105 client area.
    setFixedSize(clientSize);
    setFont(pixelFont(QStringLiteral("Tahoma"), 12));
    // Without auto-fill, the Window colour set below would not be painted behind the children.
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(0x33, 0x33, 0x33));
    setPalette(background);

    textEdit = new QLineEdit(this);
    textEdit->setObjectName(QStringLiteral("Edit1"));
    textEdit->setGeometry(8, 20, 313, 21);
    // No label names the field on screen; a screen reader needs one.
    textEdit->setAccessibleName(tr("Text of the device's input field"));
    // The palette above is for the window's face; the field and button keep the desktop's colours.
    textEdit->setPalette(QPalette());

    sendButton = new QPushButton(tr("Send Text"), this);
    sendButton->setObjectName(QStringLiteral("Button1"));
    sendButton->setGeometry(127, 62, 75, 25);
    sendButton->setPalette(QPalette());
    // Enter in the field sends.
    sendButton->setDefault(true);
    sendButton->setAutoDefault(false);
    // What a send still throws is a fault of the program: shown as one, kept out of Qt's dispatch.
    connect(sendButton, &QPushButton::clicked, this,
            [this] { runReportingErrors([this] { return clickSend(), true; }, &showTopLevelError); });

    sendStatus = new QLabel(this);
    sendStatus->setObjectName(QStringLiteral("SendStatus"));
    sendStatus->setGeometry(8, 43, 313, 16);
    sendStatus->setTextFormat(Qt::PlainText);
    sendStatus->setFont(pixelFont(QStringLiteral("Tahoma"), 11));
    QPalette silver = sendStatus->palette();
    silver.setColor(QPalette::WindowText, QColor(0xc0, 0xc0, 0xc0));
    sendStatus->setPalette(silver);
}

void TextInputWindow::showWindow() {
    if (isVisible()) {
        raise();
        activateWindow();
        return;
    }
    // Centred only over a visible main window. For example, a main frame centred at (500, 400)
    // puts this 329 x 105 window's corner at (336, 348).
    if (const QWidget* main = parentWidget(); main && main->isVisible())
        move(main->frameGeometry().center() - QPoint(width() / 2, height() / 2));
    show();
}

void TextInputWindow::showEvent(QShowEvent* event) {
    // Spontaneous shows come from the window system, such as restoring a minimised window;
    // skipping them keeps a refetch from overwriting the user's edits.
    if (!event->spontaneous()) {
        sendStatus->clear();
        runReportingErrors([this] { return fetchText(), true; }, &showTopLevelError);
        textEdit->setFocus();
    }
    QDialog::showEvent(event);
}

void TextInputWindow::fetchText() {
    if (!runner_) {
        if (const std::optional<QString> text = exchange_.fetch())
            textEdit->setText(*text);
        return;
    }
    // The window lives as long as the remote, longer than any exchange the controller runs.
    auto text = std::make_shared<std::optional<QString>>();
    // The result slot is shared because the exchange fills it and done reads it later; a fetch
    // that gives nothing leaves the field unchanged.
    runner_([this, text] { *text = exchange_.fetch(); },
            [this, text](std::exception_ptr error) {
                if (error)
                    runReportingErrors([&error]() -> bool { std::rethrow_exception(error); },
                                       &showTopLevelError);
                else if (*text)
                    textEdit->setText(**text);
            });
}

void TextInputWindow::clickSend() {
    if (!runner_) {
        sendStatus->setText(DeviceTextExchange::describe(exchange_.send(textEdit->text())));
        return;
    }
    auto result = std::make_shared<std::optional<DeviceTextExchange::SendResult>>();
    // The text is copied at click time, so the exchange never reads the widget from another
    // thread.
    runner_([this, result, text = textEdit->text()] { *result = exchange_.send(text); },
            [this, result](std::exception_ptr error) {
                if (error)
                    runReportingErrors([&error]() -> bool { std::rethrow_exception(error); },
                                       &showTopLevelError);
                else if (*result)
                    sendStatus->setText(DeviceTextExchange::describe(**result));
            });
}

} // namespace zappit
