#pragma once

#include "core/device/device_connector.h"
#include "core/device/device_session.h"
#include "core/device/device_waker.h"

#include <QObject>
#include <QString>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace zappit {

// The one owner of the device session and of everything that talks to the device. Every exchange
// with the device runs as a job on one worker thread of the controller's own, in the order the jobs
// were posted, so a slow or silent device never holds up the window; each job's outcome comes back
// to the controller's thread (the user-interface thread) through the event loop.
//
// The session belongs to the worker while a job runs. The controller's thread may read and change it
// only while no job is outstanding (isBusy() false): at start before the first connection, when the
// settings are saved, and in the windows that the user opens between exchanges.
class DeviceController : public QObject {
    Q_OBJECT
public:
    explicit DeviceController(DevicePlatform& platform, QObject* parent = nullptr);
    // Answers every open question with "cancel" and joins the worker, whose job then ends within its
    // own deadline.
    ~DeviceController() override;
    DeviceController(const DeviceController&) = delete;
    DeviceController& operator=(const DeviceController&) = delete;

    DeviceSession& session() { return session_; }
    const DeviceSession& session() const { return session_; }

    // What this thread may know of the session at any time: while a job is outstanding, as the
    // last job that ended left it (taken on the worker); else as the session stands.
    struct State {
        bool connected = false; // the IRCC service is known
        bool hasRest = false;
        bool macKnown = false; // a Wake-on-LAN packet can be sent
        QString deviceUdn;
        QString macAddress;
        QString baseUrl;
        QString wolMac;
        QString broadcastAddress;
        QString location;
        QString typedLocation;
        std::chrono::seconds idleWake{};
        DeviceCredentials credentials;
        static State of(const DeviceSession& session);
    };
    State state() const { return isBusy() && !drained_ ? published_ : State::of(session_); }
    // True from the posting of a job until its outcome has been handed over.
    bool isBusy() const { return outstanding_ > 0; }
    // True while a connection is under way.
    bool isConnecting() const { return connecting_ > 0; }

    using Job = std::function<void(DeviceSession&)>;
    // Runs job on the worker after every job posted before it; done, on this object's thread, is told
    // what the job threw (null when nothing). Nothing that job throws is lost or crosses a thread.
    void post(Job job, std::function<void(std::exception_ptr)> done = {});

    // Asks the PIN a device shows, from the worker; the asker runs on this object's thread.
    using PinAsker = std::function<std::optional<QString>(const QString& deviceName)>;
    void setPinAsker(PinAsker asker) { pinAsker_ = std::move(asker); }

    // Connects the device the session names. Progress texts go out only when `showProgress`.
    void connectDevice(bool showProgress);
    // Sends one IRCC code; a held button's resend goes without the idle guard's empty code. done is
    // told on this object's thread what the send threw (null once the device took the code).
    void send(const QString& code, bool repeat, std::function<void(std::exception_ptr)> done);
    // Asks a connected device for its own MAC while none is known; learnedMac tells the outcome.
    void askDeviceMac();

    // Runs `question` on this object's thread while the worker waits for its answer; nullopt at once
    // once the controller shuts down. To be called from a job.
    std::optional<QString> askFromWorker(std::function<std::optional<QString>()> question);

    // Waits, without running the event loop, until every job posted so far has run; questions they
    // ask meanwhile are answered "cancel". The session is then this thread's until the next post.
    void drain();
    // Runs `then` on this thread at once when no job is outstanding, else once the last has ended
    // (the session is then this thread's), without waiting here.
    void whenIdle(std::function<void()> then);
    // Jobs posted between holdJobs() and releaseJobs() wait, in their order, so that this thread may
    // change the session meanwhile (a window that picks another device) while requests still come.
    void holdJobs() { ++holds_; }
    void releaseJobs();
    // Answers open questions with "cancel", stops taking jobs and joins the worker.
    void shutdown();

    // The text of what a job threw.
    static QString faultText(std::exception_ptr error);

    // Told once a wake is over.
    using WakeDone = std::function<void(const WakeResult&)>;
    // True while the remembered device was not found and its MAC is known, and no wake is running.
    bool canWake() const;
    // Sends the Wake-on-LAN packet and looks the device up again (DeviceWaker), then connects a
    // device that answers; done is told how that ended. A device already connected is done at once,
    // with how its connection went, unless `evenIfConnected`. Asked while an exchange is under way,
    // the wake waits for it: whether the device is connected is known only then.
    void wake(WakeDone done = {}, bool evenIfConnected = false);
    void cancelWake();
    bool isWaking() const { return waker_->isRunning(); }
    DeviceWaker& waker() { return *waker_; }
    // How the last connection went, as a wake tells it.
    WakeResult connectionResult() const;
    bool deviceMissing() const { return deviceMissing_; }

    static inline const QString wakeUnknownMac = QStringLiteral(QT_TRANSLATE_NOOP(
        "zappit::RemoteWindow",
        "The device's MAC address is not known: connect to it once while it is on, then it can be woken."));
    static inline const QString wakeTimedOut =
        QStringLiteral(QT_TRANSLATE_NOOP("zappit::RemoteWindow", "The device did not wake up."));
    static inline const QString wakeCancelled =
        QStringLiteral(QT_TRANSLATE_NOOP("zappit::RemoteWindow", "Waking the device was cancelled."));
    static inline const QString wakeNotPaired = QStringLiteral(
        QT_TRANSLATE_NOOP("zappit::RemoteWindow",
                          "The device is on, but Zappit is not paired with it: enter the PIN it shows."));

Q_SIGNALS:
    // What the connection waits for now ("Looking for the device...").
    void progress(const QString& text);
    // The connected device's friendly name, as soon as it is known.
    void friendlyName(const QString& name);
    // A stage of the connection failed: one message per failure, in order.
    void warning(const QString& text);
    // A connection ended; the session is the window's again once isBusy() is false.
    // credentialsChanged: the pairing changed the cookie or key, which is to be saved at once.
    void connected(DeviceConnector::Outcome outcome, bool connectedForMac, bool credentialsChanged);
    // The device's own MAC was asked after the connection; empty when it did not tell.
    void learnedMac(const QString& mac);
    // A connection failed on a fault of the program, not of the device.
    void fault(const QString& text);
    // Once a second while a wake looks for the device: the seconds left.
    void wakeProgress(int secondsLeft);
    // A wake gave up (cancelled or out of time) without finding the device.
    void wakeGaveUp();
    // isBusy() changed.
    void busyChanged(bool busy);

private:
    struct Question {
        bool answered = false;
        std::optional<QString> answer;
    };
    void answer(const std::shared_ptr<Question>& question, std::optional<QString> text);
    void finishJob();
    void dispatch(std::function<void()> run);
    void wakeFinished(const WakeResult& result);

    DeviceSession session_;
    QThread thread_;
    QObject* worker_ = nullptr;
    int outstanding_ = 0;
    int connecting_ = 0;
    PinAsker pinAsker_;
    std::mutex mutex_;
    std::condition_variable answered_;
    std::vector<std::shared_ptr<Question>> open_;
    bool shuttingDown_ = false;
    DeviceWaker* waker_ = nullptr;
    std::vector<WakeDone> wakeWaiters_;
    std::vector<std::function<void()>> whenIdle_;
    bool wakeConnecting_ = false;
    bool deviceMissing_ = false;
    DeviceConnector::Outcome connection_ = DeviceConnector::Outcome::NoDevice;
    bool draining_ = false;
    State published_;
    // drain() has run and nothing was posted since: the session is this thread's, whatever
    // outcomes are still on their way.
    bool drained_ = false;
    quint64 posted_ = 0;
    quint64 firstCurrent_ = 0;
    int holds_ = 0;
    std::vector<std::function<void()>> held_;
};

} // namespace zappit
