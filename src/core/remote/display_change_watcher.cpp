/*
 * Routes screen changes into changed(): each screen's geometry, dots-per-inch and virtual-geometry
 * signals, and the application's screen added, removed and primary-changed signals. The pending_
 * flag is set by the first change and cleared when the queued zero-delay timer fires, so a burst
 * of changes yields one displayChanged.
 */
#include "core/remote/display_change_watcher.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

namespace zappit {

DisplayChangeWatcher::DisplayChangeWatcher(QObject* parent) : QObject(parent) {
    for (QScreen* screen : QGuiApplication::screens())
        watch(screen);
    // A screen that appears later gets its own signals connected before the change is reported, so
    // its later resizes are seen too.
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        watch(screen);
        changed();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &DisplayChangeWatcher::changed);
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, &DisplayChangeWatcher::changed);
}

void DisplayChangeWatcher::watch(QScreen* screen) {
    connect(screen, &QScreen::geometryChanged, this, &DisplayChangeWatcher::changed);
    connect(screen, &QScreen::logicalDotsPerInchChanged, this, &DisplayChangeWatcher::changed);
    connect(screen, &QScreen::physicalDotsPerInchChanged, this, &DisplayChangeWatcher::changed);
    connect(screen, &QScreen::virtualGeometryChanged, this, &DisplayChangeWatcher::changed);
}

void DisplayChangeWatcher::changed() {
    // While a report is queued, further changes are absorbed: plugging in a monitor fires
    // screenAdded and several geometry signals, but only one displayChanged follows.
    if (pending_)
        return;
    pending_ = true;
    // Reported once the window system's own handling of the change has run, so whoever listens sees
    // the new screens.
    QTimer::singleShot(0, this, [this] {
        // Cleared before emitting, so a change a listener causes while handling the signal queues
        // a fresh report rather than being lost.
        pending_ = false;
        Q_EMIT displayChanged();
    });
}

} // namespace zappit
