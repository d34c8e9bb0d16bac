#pragma once

#include <QObject>

class QSocketNotifier;

namespace zappit {

// SIGTERM (the session ending at logout, or a service manager) and SIGINT (Ctrl+C in a terminal)
// would end the program on the spot, without the close that saves the settings. While one of these
// exists, the two signals are turned into quitRequested(), delivered by the event loop of the
// thread that created it. Only one may exist at a time.
class QuitSignals : public QObject {
    Q_OBJECT
public:
    explicit QuitSignals(QObject* parent = nullptr); // throws Error when the signals cannot be caught
    ~QuitSignals() override;
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

Q_SIGNALS:
    void quitRequested(int signalNumber);

private:
    void drain();

    QSocketNotifier* notifier_ = nullptr;
};

} // namespace zappit
