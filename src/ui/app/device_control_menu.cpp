/*
 * Adds the power, inputs and apps entries to the context menu and keeps a standby shade over the
 * picture. Every device request is posted to the controller, and its completion callback updates
 * the menu or the shade. Power actions go through onDevice, which reports failures and can read
 * the power again. Each power read ends in showPower, which shows or hides the shade. Input and
 * app lists are read from the device at most once successfully and then kept; fill shows the kept
 * list or asks for it. syncItems enables the entries from the controller's state each time the
 * menu opens.
 */
#include "ui/app/device_control_menu.h"

#include "core/app/translations.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QMenu>

#include <memory>

namespace zappit {

namespace {
// Dynamic property set on a submenu while its read is in flight, cleared when the answer or
// failure arrives.
constexpr const char* kReading = "zappitReading";
} // namespace

DeviceControlMenu::DeviceControlMenu(DeviceController& controller, QMenu* menu, QAction* before,
                                     QWidget* window, QWidget* picture, Hooks hooks)
    : QObject(window), controller_(controller), hooks_(std::move(hooks)) {
    powerOnItem = new QAction(tr("Power On"), menu);
    powerOnItem->setObjectName(QStringLiteral("PowerOn1"));
    powerOffItem = new QAction(tr("Power Off"), menu);
    powerOffItem->setObjectName(QStringLiteral("PowerOff1"));
    menu->insertAction(before, powerOnItem);
    menu->insertAction(before, powerOffItem);
    inputsMenu = new QMenu(tr("Inputs"), menu);
    inputsMenu->setObjectName(QStringLiteral("Inputs1"));
    appsMenu = new QMenu(tr("Apps"), menu);
    appsMenu->setObjectName(QStringLiteral("Apps1"));
    menu->insertMenu(before, inputsMenu);
    menu->insertMenu(before, appsMenu);
    connect(powerOnItem, &QAction::triggered, this, &DeviceControlMenu::powerOn);
    connect(powerOffItem, &QAction::triggered, this, &DeviceControlMenu::powerOff);
    connect(menu, &QMenu::aboutToShow, this, &DeviceControlMenu::syncItems);
    // Inputs are checkable, and the one the device reports as current is checked. After a
    // successful setInput, the kept list marks only the chosen uri as current, so the next opening
    // shows the new check without asking the device. If no list is kept, nothing is marked.
    connect(inputsMenu, &QMenu::aboutToShow, this, [this] {
        fill(
            inputsMenu, inputs_, [](DeviceSession& session) { return TvControl(session).inputs(); }, true,
            [this](const RestChoice& input) {
                onDevice([uri = input.uri](DeviceSession& session) { TvControl(session).setInput(uri); },
                         false,
                         [this, uri = input.uri] {
                             if (!inputs_)
                                 return;
                             for (RestChoice& kept : *inputs_)
                                 kept.current = kept.uri == uri;
                         });
            });
    });
    connect(appsMenu, &QMenu::aboutToShow, this, [this] {
        fill(
            appsMenu, apps_, [](DeviceSession& session) { return TvControl(session).apps(); }, false,
            [this](const RestChoice& app) {
                // The launch job gets its own copy of the kept apps list, empty when none has been
                // read, taken on the window's thread when the item is chosen.
                onDevice([uri = app.uri, apps = apps_.value_or(std::vector<RestChoice>{})](
                             DeviceSession& session) { TvControl(session).launchApp(uri, apps); },
                         false);
            });
    });

    // A shade over the picture, which clicks pass through: the remote still works in standby.
    dim_ = new QLabel(window);
    dim_->setObjectName(QStringLiteral("StandbyShade"));
    // The geometry is copied once here; nothing shown moves the shade if the picture later moves
    // or resizes.
    dim_->setGeometry(picture->geometry());
    dim_->setStyleSheet(QStringLiteral("background-color: rgba(0, 0, 0, 150);"));
    dim_->setAttribute(Qt::WA_TransparentForMouseEvents);
    dim_->hide();
    // The filter on the window catches WindowActivate, so returning to the window reads the power
    // again.
    window->installEventFilter(this);
    // Sets the entries' enabled state before the menu first opens.
    syncItems();
}

bool DeviceControlMenu::dimmed() const {
    return !dim_->isHidden();
}

bool DeviceControlMenu::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        const DeviceController::State device = controller_.state();
        // Reading the power needs both a connection and hasRest; otherwise activation leaves the
        // shade as it stands.
        if (device.hasRest && device.connected)
            refreshPower();
    }
    return QObject::eventFilter(watched, event);
}

void DeviceControlMenu::refreshPower() {
    // The shared value is written by the job on the controller's side and read by the completion.
    // If the job fails it stays Unknown, and showPower then hides the shade while the error is
    // reported.
    auto power = std::make_shared<TvControl::Power>(TvControl::Power::Unknown);
    controller_.post([power](DeviceSession& session) { *power = TvControl(session).powerStatus(); },
                     [this, power](std::exception_ptr error) {
                         if (error)
                             report(DeviceController::faultText(error));
                         showPower(*power);
                     });
}

void DeviceControlMenu::showPower(TvControl::Power power) {
    power_ = power;
    // Only Standby shows the shade; Unknown and every other state hide it. raise() keeps the shade
    // above the picture and above any sibling created after it.
    if (power_ == TvControl::Power::Standby) {
        dim_->raise();
        dim_->show();
    } else {
        dim_->hide();
    }
}

void DeviceControlMenu::syncItems() {
    const DeviceController::State device = controller_.state();
    // Power On needs only a known device UDN, since an unconnected device may still be woken.
    // Power Off needs a connection, and both submenus also need hasRest.
    powerOnItem->setEnabled(!device.deviceUdn.isEmpty());
    powerOffItem->setEnabled(device.connected);
    inputsMenu->menuAction()->setEnabled(device.connected && device.hasRest);
    appsMenu->menuAction()->setEnabled(device.connected && device.hasRest);
}

void DeviceControlMenu::powerOn() {
    auto outcome = std::make_shared<TvControl::PowerOn>(TvControl::PowerOn::NeedsWake);
    // A thrown error never reaches this lambda, because onDevice returns before calling then. Done
    // reads the power again. Any other outcome falls to the wake hook, whose callback reads the
    // power and reports a non-empty failure. Without a wake hook nothing more happens.
    onDevice([outcome](DeviceSession& session) { *outcome = TvControl(session).powerOn(); }, false,
             [this, outcome] {
                 if (*outcome == TvControl::PowerOn::Done) {
                     refreshPower();
                     return;
                 }
                 if (!hooks_.wakeDevice)
                     return;
                 hooks_.wakeDevice([this](const WakeResult& woken) {
                     const QString& failure = woken.failure;
                     refreshPower();
                     if (!failure.isEmpty())
                         report(failure);
                 });
             });
}

void DeviceControlMenu::powerOff() {
    // The toggle code is taken on the window's thread before posting and is empty when there is no
    // powerCode hook. thenRefresh is true, so the shade follows the result.
    const QString toggle = hooks_.powerCode ? hooks_.powerCode() : QString();
    onDevice([toggle](DeviceSession& session) { TvControl(session).powerOff(toggle); }, true);
}

void DeviceControlMenu::onDevice(DeviceController::Job work, bool thenRefresh, std::function<void()> then) {
    // On success, the power refresh is posted before then runs; on failure, then is skipped.
    controller_.post(std::move(work), [this, thenRefresh, then = std::move(then)](std::exception_ptr error) {
        if (error) {
            // A failed power action still reads the power again: the device may have done part of it.
            refreshPower();
            report(DeviceController::faultText(error));
            return;
        }
        if (thenRefresh)
            refreshPower();
        if (then)
            then();
    });
}

void DeviceControlMenu::fill(QMenu* submenu, std::optional<std::vector<RestChoice>>& kept, const Read& read,
                             bool checkable, const Choose& choose) {
    if (kept) {
        showChoices(submenu, *kept, checkable, choose);
        return;
    }
    // Any earlier contents, including a previous failure text, are replaced by the placeholder.
    submenu->clear();
    submenu->addAction(tr("Asking the device..."))->setEnabled(false);
    // One read at a time: a submenu opened again before the answer waits for the same one.
    if (submenu->property(kReading).toBool())
        return;
    submenu->setProperty(kReading, true);
    auto answer = std::make_shared<std::vector<RestChoice>>();
    // The menu may be closed or open again when the answer comes: it is filled as it then stands.
    controller_.post([read, answer](DeviceSession& session) { *answer = read(session); },
                     [this, submenu, &kept, answer, checkable, choose](std::exception_ptr error) {
                         submenu->setProperty(kReading, false);
                         submenu->clear();
                         if (!error) {
                             // A successful answer is kept for this object's life, so later
                             // openings show it at once. A failure keeps nothing, so the next
                             // opening asks the device again.
                             kept = std::move(*answer);
                             showChoices(submenu, *kept, checkable, choose);
                             return;
                         }
                         // The failure shows as a disabled item inside the submenu rather than
                         // through reportError.
                         submenu->addAction(failureText(error))->setEnabled(false);
                     });
}

// The first matching handler wins. A RestCallError gives its own text. Any other Error gives the
// translated no-answer text. Anything else gives the controller's fault text.
QString DeviceControlMenu::failureText(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const RestCallError& failure) {
        return failure.text();
    } catch (const Error&) {
        return Translations::text("zappit::DeviceControlMenu", noAnswerText);
    } catch (...) {
        return DeviceController::faultText(std::current_exception());
    }
}

void DeviceControlMenu::showChoices(QMenu* submenu, const std::vector<RestChoice>& choices, bool checkable,
                                    const Choose& choose) {
    submenu->clear();
    for (const RestChoice& choice : choices) {
        // The device's names are plain text: an "&" is shown, not taken as a shortcut.
        QString caption = choice.name;
        // For example, a device name "Sound & Vision" becomes "Sound && Vision" and is displayed
        // as "Sound & Vision".
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* item = submenu->addAction(caption);
        item->setData(choice.uri);
        item->setCheckable(checkable);
        // Items that are not checkable are always left unchecked.
        item->setChecked(checkable && choice.current);
        // The choice is copied into the connection, so the item acts on the name and uri it was
        // built with.
        connect(item, &QAction::triggered, this, [choice, choose] { choose(choice); });
    }
}

void DeviceControlMenu::report(const QString& text) const {
    // With no reportError hook, the error text is dropped.
    if (hooks_.reportError)
        hooks_.reportError(text);
}

} // namespace zappit
