#pragma once

#include <QObject>

class QMenu;
class QWidget;

namespace zappit {

// Opens a window's context menu from the keyboard, with the Menu key or Shift+F10 as on any desktop,
// so that everything the menu holds is reachable without a mouse. The key still goes on to the
// window afterwards, as every key does.
class ContextMenuKeys : public QObject {
    Q_OBJECT
public:
    // The menu opens over window; both must outlive this object, which is the window's child.
    ContextMenuKeys(QWidget* window, QMenu* menu);
    ~ContextMenuKeys() override;

    // True for the keys that open the menu.
    static bool opensMenu(int key, Qt::KeyboardModifiers modifiers);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void open();

    QWidget* window_;
    QMenu* menu_;
};

} // namespace zappit
