#include "app/zappit_form.h"

namespace zappit {

TZappitForm::TZappitForm(QWidget* parent) : QWidget(parent, Qt::FramelessWindowHint) {
    setWindowTitle(QStringLiteral("Zappit"));
    setFixedSize(188, 658);
    move(360, 14);
}

} // namespace zappit
