#include "ui/windows/text_input_window.h"

#include "ui/app/top_level_error.h"
#include "ui/windows/pixel_font.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace zappit {

TextInputWindow::TextInputWindow(const DeviceSession& session, QWidget* mainWindow, DeviceTextExchange::Pause pause)
    : QDialog(mainWindow, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      exchange_(session, std::move(pause)) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(tr("Text Input Window"));
    setFixedSize(clientSize);
    setFont(pixelFont(QStringLiteral("Tahoma"), 12));
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(0x33, 0x33, 0x33));
    setPalette(background);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(8, 20, 313, 21);
    // No label names the field on screen; a screen reader needs one.
    Edit1->setAccessibleName(tr("Text of the device's input field"));
    // The palette above is for the window's face; the field and button keep the desktop's colours.
    Edit1->setPalette(QPalette());

    Button1 = new QPushButton(tr("Send Text"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(127, 62, 75, 25);
    Button1->setPalette(QPalette());
    // Enter in the field sends.
    Button1->setDefault(true);
    Button1->setAutoDefault(false);
    // What a send still throws is a fault of the program: shown as one, kept out of Qt's dispatch.
    connect(Button1, &QPushButton::clicked, this,
            [this] { runReportingErrors([this] { return Button1Click(), true; }, &showTopLevelError); });

    SendStatus = new QLabel(this);
    SendStatus->setObjectName(QStringLiteral("SendStatus"));
    SendStatus->setGeometry(8, 43, 313, 16);
    SendStatus->setTextFormat(Qt::PlainText);
    SendStatus->setFont(pixelFont(QStringLiteral("Tahoma"), 11));
    QPalette silver = SendStatus->palette();
    silver.setColor(QPalette::WindowText, QColor(0xc0, 0xc0, 0xc0));
    SendStatus->setPalette(silver);
}

void TextInputWindow::showWindow() {
    if (isVisible()) {
        raise();
        activateWindow();
        return;
    }
    if (const QWidget* main = parentWidget(); main && main->isVisible())
        move(main->frameGeometry().center() - QPoint(width() / 2, height() / 2));
    show();
}

void TextInputWindow::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) {
        SendStatus->clear();
        runReportingErrors([this] { return fetchText(), true; }, &showTopLevelError);
        Edit1->setFocus();
    }
    QDialog::showEvent(event);
}

void TextInputWindow::fetchText() {
    if (!runner_) {
        if (const std::optional<QString> text = exchange_.fetch())
            Edit1->setText(*text);
        return;
    }
    // The window lives as long as the remote, longer than any exchange the controller runs.
    auto text = std::make_shared<std::optional<QString>>();
    runner_([this, text] { *text = exchange_.fetch(); },
            [this, text](std::exception_ptr error) {
                if (error)
                    runReportingErrors([&error]() -> bool { std::rethrow_exception(error); },
                                       &showTopLevelError);
                else if (*text)
                    Edit1->setText(**text);
            });
}

void TextInputWindow::Button1Click() {
    if (!runner_) {
        SendStatus->setText(DeviceTextExchange::describe(exchange_.send(Edit1->text())));
        return;
    }
    auto result = std::make_shared<std::optional<DeviceTextExchange::SendResult>>();
    runner_([this, result, text = Edit1->text()] { *result = exchange_.send(text); },
            [this, result](std::exception_ptr error) {
                if (error)
                    runReportingErrors([&error]() -> bool { std::rethrow_exception(error); },
                                       &showTopLevelError);
                else if (*result)
                    SendStatus->setText(DeviceTextExchange::describe(**result));
            });
}

} // namespace zappit
