/*
 * Pushes the shape onto Qt's override cursor stack when built and pops it when destroyed.
 */
#include "ui/app/override_cursor.h"

#include <QApplication>
#include <QCursor>

namespace zappit {

OverrideCursor::OverrideCursor(Qt::CursorShape shape) {
    QApplication::setOverrideCursor(QCursor(shape));
}

OverrideCursor::~OverrideCursor() {
    QApplication::restoreOverrideCursor();
}

} // namespace zappit
