/*
 * Adds "Power On", "Power Off", "Inputs" and "Apps" to the remote's context menu, and keeps a
 * shade over the picture while the TV is in standby. Each action builds a short-lived TvControl
 * over the shared DeviceSession and runs inside reportingFailures, so an Error becomes a
 * reportError call instead of leaving a Qt slot. The input and app lists are read from the device
 * the first time their submenu opens and then kept. Later openings rebuild the items from that
 * copy. Power is read again on window activation and after each power action. Item enabling is
 * redone each time the menu is about to show.
 */
#include "app/device_control_menu.h"

#include "app/override_cursor.h"
#include "platform/translations.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QMenu>

namespace zappit {

DeviceControlMenu::DeviceControlMenu(DeviceSession& session, QMenu* menu, QAction* before, QWidget* window,
                                     QWidget* picture, Hooks hooks)
    : QObject(window), session_(session), hooks_(std::move(hooks)) {
    PowerOn1 = new QAction(tr("Power On"), menu);
    PowerOn1->setObjectName(QStringLiteral("PowerOn1"));
    PowerOff1 = new QAction(tr("Power Off"), menu);
    PowerOff1->setObjectName(QStringLiteral("PowerOff1"));
    menu->insertAction(before, PowerOn1);
    menu->insertAction(before, PowerOff1);
    Inputs1 = new QMenu(tr("Inputs"), menu);
    Inputs1->setObjectName(QStringLiteral("Inputs1"));
    Apps1 = new QMenu(tr("Apps"), menu);
    Apps1->setObjectName(QStringLiteral("Apps1"));
    menu->insertMenu(before, Inputs1);
    menu->insertMenu(before, Apps1);
    connect(PowerOn1, &QAction::triggered, this, [this] { reportingFailures([this] { powerOn(); }); });
    connect(PowerOff1, &QAction::triggered, this, [this] { reportingFailures([this] { powerOff(); }); });
    connect(menu, &QMenu::aboutToShow, this, &DeviceControlMenu::syncItems);
    connect(Inputs1, &QMenu::aboutToShow, this, [this] {
        fill(
            Inputs1, inputs_, [this] { return TvControl(session_).inputs(); }, true,
            [this](const RestChoice& input) {
                // The cached check marks move only when setInput returns without throwing, so the
                // next opening shows the new input without reading the list again.
                TvControl(session_).setInput(input.uri);
                for (RestChoice& kept : *inputs_)
                    kept.current = kept.uri == input.uri;
            });
    });
    connect(Apps1, &QMenu::aboutToShow, this, [this] {
        fill(
            Apps1, apps_, [this] { return TvControl(session_).apps(); }, false,
            [this](const RestChoice& app) { TvControl(session_).launchApp(app.uri, *apps_); });
    });

    // A shade over the picture, which clicks pass through: the remote still works in standby.
    dim_ = new QLabel(window);
    dim_->setObjectName(QStringLiteral("StandbyShade"));
    // The picture's geometry is copied once, here.
    dim_->setGeometry(picture->geometry());
    dim_->setStyleSheet(QStringLiteral("background-color: rgba(0, 0, 0, 150);"));
    dim_->setAttribute(Qt::WA_TransparentForMouseEvents);
    dim_->hide();
    window->installEventFilter(this);
    // Sets the items' enabled states before the menu is first shown.
    syncItems();
}

bool DeviceControlMenu::dimmed() const {
    // isHidden reflects the shade's own hide or show, even while the window itself is not on
    // screen.
    return !dim_->isHidden();
}

bool DeviceControlMenu::eventFilter(QObject* watched, QEvent* event) {
    // Power is read only when both REST and IRCC are available; otherwise the shade keeps its last
    // state. The base filter does not consume the event, so the window still receives it.
    if (event->type() == QEvent::WindowActivate && session_.hasRest() && session_.hasIrccService())
        refreshPower();
    return QObject::eventFilter(watched, event);
}

void DeviceControlMenu::refreshPower() {
    power_ = TvControl(session_).powerStatus();
    if (power_ == TvControl::Power::Standby) {
        // Raising keeps the shade above widgets stacked after it was created.
        dim_->raise();
        dim_->show();
    } else {
        dim_->hide();
    }
}

void DeviceControlMenu::syncItems() {
    const bool connected = session_.hasIrccService();
    // Power On needs only a remembered device, so it can wake one that is not connected. The other
    // items need IRCC, and Inputs and Apps also need REST.
    PowerOn1->setEnabled(!session_.deviceUdn.isEmpty());
    PowerOff1->setEnabled(connected);
    Inputs1->menuAction()->setEnabled(connected && session_.hasRest());
    Apps1->menuAction()->setEnabled(connected && session_.hasRest());
}

void DeviceControlMenu::powerOn() {
    const OverrideCursor busy(Qt::WaitCursor);
    TvControl::PowerOn outcome = TvControl::PowerOn::NeedsWake;
    try {
        outcome = TvControl(session_).powerOn();
    } catch (...) {
        refreshPower();
        throw;
    }
    if (outcome == TvControl::PowerOn::Done) {
        refreshPower();
        return;
    }
    // Without a wakeDevice hook, a device that needs waking is left as it is, and nothing is
    // reported.
    if (!hooks_.wakeDevice)
        return;
    hooks_.wakeDevice([this](const WakeResult& woken) {
        const QString& failure = woken.failure;
        refreshPower();
        // An empty failure text means the wake worked; then only the shade is updated.
        if (!failure.isEmpty())
            report(failure);
    });
}

void DeviceControlMenu::powerOff() {
    const OverrideCursor busy(Qt::WaitCursor);
    // Without a powerCode hook, powerOff receives an empty toggle code.
    const QString toggle = hooks_.powerCode ? hooks_.powerCode() : QString();
    try {
        TvControl(session_).powerOff(toggle);
    } catch (...) {
        refreshPower();
        throw;
    }
    refreshPower();
}

void DeviceControlMenu::fill(QMenu* submenu, std::optional<std::vector<RestChoice>>& kept,
                             const std::function<std::vector<RestChoice>()>& read, bool checkable,
                             const std::function<void(const RestChoice&)>& choose) {
    // The submenu is cleared on every opening, so rebuilding never duplicates items.
    submenu->clear();
    if (!kept) {
        const OverrideCursor busy(Qt::WaitCursor);
        try {
            // A failed read leaves kept empty, so the next opening tries again. A successful read,
            // even of an empty list, is kept for this object's lifetime.
            kept = read();
        } catch (const RestCallError& error) {
            submenu->addAction(error.text())->setEnabled(false);
            return;
        } catch (const Error&) {
            submenu->addAction(Translations::text("zappit::DeviceControlMenu", noAnswerText))
                ->setEnabled(false);
            return;
        }
    }
    for (const RestChoice& choice : *kept) {
        // The device's names are plain text: an "&" is shown, not taken as a shortcut.
        QString caption = choice.name;
        // For example, "Rock & Roll" becomes "Rock && Roll", which the menu shows with one "&".
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* item = submenu->addAction(caption);
        item->setData(choice.uri);
        item->setCheckable(checkable);
        item->setChecked(checkable && choice.current);
        // choice and choose are captured by value because the item's handler runs long after this
        // call has returned.
        connect(item, &QAction::triggered, this, [this, choice, choose] {
            reportingFailures([&] {
                const OverrideCursor busy(Qt::WaitCursor);
                choose(choice);
            });
        });
    }
}

void DeviceControlMenu::report(const QString& text) const {
    // Without a reportError hook, failures are dropped without a word.
    if (hooks_.reportError)
        hooks_.reportError(text);
}

template <typename Work> void DeviceControlMenu::reportingFailures(Work work) {
    // Nothing may leave a menu's handler: it runs from Qt's signal dispatch.
    try {
        // Exceptions other than Error pass through to the caller.
        work();
    } catch (const Error& error) {
        report(error.text());
    }
}

} // namespace zappit
