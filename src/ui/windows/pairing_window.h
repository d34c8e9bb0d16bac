#pragma once

#include <QDialog>
#include <QString>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zappit {

// Asks for the four-digit PIN a device shows while it pairs with this program. The PIN is never kept
// beyond the answer, never logged.
class PairingWindow : public QDialog {
    Q_OBJECT
public:
    static inline const QString caption =
        QStringLiteral(QT_TRANSLATE_NOOP("zappit::PairingWindow", "Pairing"));

    PairingWindow(const QString& deviceName, QWidget* owner);

    // Modal over owner; the PIN on OK, empty on Cancel.
    static std::optional<QString> ask(const QString& deviceName, QWidget* owner);

    QLabel* promptLabel;
    QLineEdit* pinEdit;
    QPushButton* okButton;
    QPushButton* cancelButton;
};

} // namespace zappit
