/*
 * Builds the PIN dialog: a prompt naming the device, a line edit held to digits, and OK/Cancel
 * with OK enabled only while the text is exactly four digits. ask runs the dialog modally on the
 * stack and returns the text only when it was accepted and the pattern still matches.
 */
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

// Anchored, so "12345" or " 1234" fail; the validator, the OK button's state and ask all test
// against this one pattern.
const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));

} // namespace

PairingWindow::PairingWindow(const QString& deviceName, QWidget* owner) : QDialog(owner) {
    setWindowTitle(Translations::text("zappit::PairingWindow", caption));
    setModal(true);
    promptLabel = new QLabel(tr("Enter the PIN shown on %1:").arg(deviceName), this);
    // The name is the device's own: shown as it is, never as markup.
    promptLabel->setTextFormat(Qt::PlainText);
    pinEdit = new QLineEdit(this);
    // The validator lets a partial entry such as "12" through while typing but refuses a letter;
    // OK still waits for the fourth digit.
    pinEdit->setValidator(new QRegularExpressionValidator(fourDigits, pinEdit));
    pinEdit->setMaxLength(4);
    pinEdit->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    promptLabel->setBuddy(pinEdit);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    okButton = buttons->button(QDialogButtonBox::Ok);
    cancelButton = buttons->button(QDialogButtonBox::Cancel);
    okButton->setEnabled(false);
    connect(pinEdit, &QLineEdit::textChanged, this,
            [this](const QString& text) { okButton->setEnabled(fourDigits.match(text).hasMatch()); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(promptLabel);
    layout->addWidget(pinEdit);
    layout->addWidget(buttons);
    setSizeGripEnabled(false);
}

std::optional<QString> PairingWindow::ask(const QString& deviceName, QWidget* owner) {
    PairingWindow window(deviceName, owner);
    // Checked again after exec, so only a complete four-digit string is ever returned.
    if (window.exec() != QDialog::Accepted || !fourDigits.match(window.pinEdit->text()).hasMatch())
        return std::nullopt;
    return window.pinEdit->text();
}

} // namespace zappit
