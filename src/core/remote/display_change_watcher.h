#pragma once

#include <QObject>

class QScreen;

namespace zappit {

// Tells, in one signal, that the display changed: a screen came or went, the primary screen moved,
// or a screen's resolution, geometry or pixels per inch changed. Several changes that arrive together
// (a monitor plugged in changes many of them) are reported once, after they have all been handled.
class DisplayChangeWatcher : public QObject {
    Q_OBJECT
public:
    explicit DisplayChangeWatcher(QObject* parent = nullptr);

Q_SIGNALS:
    void displayChanged();

private:
    void watch(QScreen* screen);
    void changed();

    bool pending_ = false;
};

} // namespace zappit
