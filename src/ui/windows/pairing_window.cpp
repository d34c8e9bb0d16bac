#include "ui/windows/pairing_window.h"

#include "core/app/translations.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace zappit {

namespace {

const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));

} // namespace

PairingWindow::PairingWindow(const QString& deviceName, QWidget* owner) : QDialog(owner) {
    setWindowTitle(Translations::text("zappit::PairingWindow", caption));
    setModal(true);
    Label1 = new QLabel(tr("Enter the PIN shown on %1:").arg(deviceName), this);
    // The name is the device's own: shown as it is, never as markup.
    Label1->setTextFormat(Qt::PlainText);
    Edit1 = new QLineEdit(this);
    Edit1->setValidator(new QRegularExpressionValidator(fourDigits, Edit1));
    Edit1->setMaxLength(4);
    Edit1->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    Label1->setBuddy(Edit1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    OkButton = buttons->button(QDialogButtonBox::Ok);
    CancelButton = buttons->button(QDialogButtonBox::Cancel);
    OkButton->setEnabled(false);
    connect(Edit1, &QLineEdit::textChanged, this,
            [this](const QString& text) { OkButton->setEnabled(fourDigits.match(text).hasMatch()); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Edit1);
    layout->addWidget(buttons);
    setSizeGripEnabled(false);
}

std::optional<QString> PairingWindow::ask(const QString& deviceName, QWidget* owner) {
    PairingWindow window(deviceName, owner);
    if (window.exec() != QDialog::Accepted || !fourDigits.match(window.Edit1->text()).hasMatch())
        return std::nullopt;
    return window.Edit1->text();
}

} // namespace zappit
