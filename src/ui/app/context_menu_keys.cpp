#include "ui/app/context_menu_keys.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QWidget>
#include <QWindow>

namespace zappit {

ContextMenuKeys::ContextMenuKeys(QWidget* window, QMenu* menu)
    : QObject(window), window_(window), menu_(menu) {
    // The window's keys arrive at its surface whichever of its controls has the focus.
    qApp->installEventFilter(this);
}

ContextMenuKeys::~ContextMenuKeys() {
    qApp->removeEventFilter(this);
}

bool ContextMenuKeys::opensMenu(int key, Qt::KeyboardModifiers modifiers) {
    const Qt::KeyboardModifiers held = modifiers & ~Qt::KeypadModifier;
    return key == Qt::Key_Menu || (key == Qt::Key_F10 && held == Qt::ShiftModifier);
}

bool ContextMenuKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched == window_->windowHandle() && window_->windowHandle()) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (!key->isAutoRepeat() && opensMenu(key->key(), key->modifiers()) && !menu_->isVisible())
            open();
    }
    return QObject::eventFilter(watched, event);
}

void ContextMenuKeys::open() {
    // With no pointer to open at, the menu opens inside the window near its top left corner, where
    // a screen magnifier showing the window shows it too.
    menu_->popup(window_->mapToGlobal(QPoint(window_->width() / 4, window_->height() / 8)));
    // A screen reader announces the item that holds the keyboard's place.
    for (QAction* action : menu_->actions()) {
        if (!action->isSeparator() && action->isEnabled() && action->isVisible()) {
            menu_->setActiveAction(action);
            break;
        }
    }
}

} // namespace zappit
