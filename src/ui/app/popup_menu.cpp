/*
 * Builds the context menu's items in a fixed order, with separators between groups, and ties each
 * item by pointer-to-member to one field of hooks_. The trigger lambdas look up the hook when
 * clicked, not when built, so hooks assigned later through hooks() still take effect, as main does
 * for commandSetup. Every hook runs through runHook and so inside runReportingErrors. syncChecks
 * runs once at construction and again on each aboutToShow.
 */
#include "ui/app/popup_menu.h"

#include "ui/windows/top_level_error.h"

#include <QAction>
#include <QMenu>

namespace zappit {

PopupMenu::PopupMenu(QMenu* menu, Hooks hooks, QObject* parent) : QObject(parent), hooks_(std::move(hooks)) {
    prevChannelItem =
        addOption(menu, QStringLiteral("PrevChannel1"), tr("Prev. Channel"), &Hooks::setPrevChannel);
    widgetsItem = addOption(menu, QStringLiteral("Widgets1"), tr("Widgets"), &Hooks::setWidgets);
    menu->addSeparator();
    deviceSetupItem = addItem(menu, QStringLiteral("Setup1"), tr("Device Setup"), &Hooks::deviceSetup);
    preSharedKeyItem =
        addItem(menu, QStringLiteral("PreSharedKey1"), tr("Pre-Shared Key..."), &Hooks::preSharedKey);
    wakeUpDeviceItem =
        addItem(menu, QStringLiteral("WakeUpDevice1"), tr("Wake Up Device"), &Hooks::wakeDevice);
    commandSetupItem =
        addItem(menu, QStringLiteral("CommandSetup1"), tr("Command Setup"), &Hooks::commandSetup);
    textInputItem = addItem(menu, QStringLiteral("TextInput1"), tr("Text Input..."), &Hooks::textInput);
    menu->addSeparator();
    commandListItem =
        addItem(menu, QStringLiteral("GetCommandList1"), tr("Get Command List"), &Hooks::getCommandList);
    deviceDocumentItem =
        addItem(menu, QStringLiteral("GetDeviceDoc1"), tr("Get Device Doc."), &Hooks::getDeviceDoc);
    menu->addSeparator();
    registerServerItem =
        addItem(menu, QStringLiteral("RegisterServer1"), tr("Register Server"), &Hooks::registerServer);
    unregisterServerItem =
        addItem(menu, QStringLiteral("UnregisterServer1"), tr("Unregister Server"), &Hooks::unregisterServer);
    menu->addSeparator();
    aboutItem = addItem(menu, QStringLiteral("About1"), tr("About..."), &Hooks::about);

    connect(menu, &QMenu::aboutToShow, this, &PopupMenu::syncChecks);
    syncChecks();
}

// runReportingErrors routes a failure to reportError, or to showTopLevelError when reportError is
// empty.
void PopupMenu::runHook(const std::function<void()>& hook) const {
    runReportingErrors(
        [&] {
            hook();
            return true;
        },
        hooks_.reportError ? hooks_.reportError : std::function<void(const QString&)>(&showTopLevelError));
}

QAction* PopupMenu::addItem(QMenu* menu, const QString& name, const QString& caption,
                            std::function<void()> Hooks::*hook) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, [this, hook] {
        // An empty hook makes the click do nothing; no error is shown.
        if (hooks_.*hook)
            runHook(hooks_.*hook);
    });
    return action;
}

QAction* PopupMenu::addOption(QMenu* menu, const QString& name, const QString& caption,
                              std::function<void(bool)> Hooks::*hook) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    action->setCheckable(true);
    // Options start checked. syncChecks replaces a check only when the matching getter hook is
    // set, so with no prevChannel hook the item stays checked until clicked.
    action->setChecked(true);
    connect(action, &QAction::triggered, this, [this, hook](bool checked) {
        if (hooks_.*hook)
            runHook([&] { (hooks_.*hook)(checked); });
    });
    return action;
}

void PopupMenu::syncChecks() {
    if (hooks_.prevChannel)
        prevChannelItem->setChecked(hooks_.prevChannel());
    if (hooks_.widgets)
        widgetsItem->setChecked(hooks_.widgets());
    // Wake Up Device is disabled while canWakeDevice is unset.
    wakeUpDeviceItem->setEnabled(hooks_.canWakeDevice && hooks_.canWakeDevice());
}

} // namespace zappit
