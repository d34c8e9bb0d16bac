#pragma once

#include <QObject>

#include <functional>

class QAction;
class QMenu;

namespace zappit {

// Fills the main window's context menu with its twelve items and hands each choice to the window
// through a hook. An item whose hook is not set does nothing; an error a hook raises is shown through
// reportError (the program's top-level error box when that is not set) and goes no further, since
// Qt leaves an exception crossing its signal dispatch undefined. The two check marks show the window's
// options: they are read from it whenever the menu opens, and a click changes the option itself.
class PopupMenu : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        std::function<bool()> prevChannel;
        std::function<void(bool)> setPrevChannel;
        std::function<bool()> widgets;
        std::function<void(bool)> setWidgets;
        std::function<void()> deviceSetup;
        std::function<void()> preSharedKey;
        // "Wake Up Device" is enabled only while this says so.
        std::function<bool()> canWakeDevice;
        std::function<void()> wakeDevice;
        std::function<void()> commandSetup;
        // The Text Input Window, as the "txt input" label opens it: the keyboard's way there.
        std::function<void()> textInput;
        std::function<void()> getCommandList;
        std::function<void()> getDeviceDoc;
        std::function<void()> registerServer;
        std::function<void()> unregisterServer;
        std::function<void()> about;
        std::function<void(const QString&)> reportError;
    };

    // menu is the window's contextMenu; it must be empty and outlive this object.
    PopupMenu(QMenu* menu, Hooks hooks, QObject* parent = nullptr);

    Hooks& hooks() { return hooks_; }
    // Shows the options, and whether the device can be woken, as the window holds them now.
    void syncChecks();

    QAction* prevChannelItem;
    QAction* widgetsItem;
    QAction* deviceSetupItem;
    QAction* preSharedKeyItem;
    QAction* wakeUpDeviceItem;
    QAction* commandSetupItem;
    QAction* textInputItem;
    QAction* commandListItem;
    QAction* deviceDocumentItem;
    QAction* registerServerItem;
    QAction* unregisterServerItem;
    QAction* aboutItem;

private:
    void runHook(const std::function<void()>& hook) const;
    QAction* addItem(QMenu* menu, const QString& name, const QString& caption,
                     std::function<void()> Hooks::*hook);
    QAction* addOption(QMenu* menu, const QString& name, const QString& caption,
                       std::function<void(bool)> Hooks::*hook);

    Hooks hooks_;
};

} // namespace zappit
