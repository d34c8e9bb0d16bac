/*
 * Runs every exchange with the device as a queued job on a worker thread of its own, while the
 * controller's thread keeps the counts, callbacks and a snapshot of the session. post() counts the
 * job, takes a State snapshot when needed and hands the job to dispatch(), which either queues it
 * on worker_ or holds it in held_ until releaseJobs(). Each job's error and a fresh State come
 * back through a queued call that runs its done callback and then finishJob(), which runs the
 * whenIdle callbacks once the count reaches zero. A job that needs the user blocks in
 * askFromWorker() on mutex_ and answered_ until this thread answers, or until shutdown() or
 * drain() marks every open question answered. A wake goes through DeviceWaker, and the connection
 * it starts reports back to the wake's waiters.
 */
#include "core/device/device_controller.h"

#include "core/platform/error.h"
#include "core/app/translations.h"

#include <algorithm>
#include <utility>
#include <future>

namespace zappit {

// Rethrows to sort the error: an Error gives its own text, any other std::exception its what()
// read in the local 8-bit encoding, and anything else a fixed text.
QString DeviceController::faultText(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const Error& e) {
        return e.text();
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

DeviceController::DeviceController(DevicePlatform& platform, QObject* parent)
    : QObject(parent), session_(platform), worker_(new QObject) {
    thread_.setObjectName(QStringLiteral("device"));
    worker_->moveToThread(&thread_);
    thread_.start();
    // The waker's parent is this controller, so its signals and the lambdas below run on this
    // object's thread.
    waker_ = new DeviceWaker(session_, this);
    connect(waker_, &DeviceWaker::progress, this, &DeviceController::wakeProgress);
    connect(waker_, &DeviceWaker::found, this, [this] {
        // Marks the connection as one that a wake started, so its done callback hands the result
        // to the wake's waiters.
        wakeConnecting_ = true;
        connectDevice(true);
    });
    connect(waker_, &DeviceWaker::gaveUp, this, [this](bool cancelled) {
        Q_EMIT wakeGaveUp();
        // Every waiter of this wake is told NoDevice, with the cancel text or the time-out text.
        wakeFinished({DeviceConnector::Outcome::NoDevice,
                      Translations::text("zappit::RemoteWindow", cancelled ? wakeCancelled : wakeTimedOut)});
    });
}

DeviceController::~DeviceController() {
    // Its lookup thread may still be running; it has to end before the session it reads.
    delete waker_;
    waker_ = nullptr;
    // Runs after the waker is gone, so nothing that the waker sets off can post to a worker that
    // is being joined.
    shutdown();
}

void DeviceController::shutdown() {
    {
        const std::lock_guard lock(mutex_);
        // A second call, as from the destructor after an explicit shutdown(), returns here because
        // the flag is set and the thread has already stopped.
        if (shuttingDown_ && !thread_.isRunning())
            return;
        shuttingDown_ = true;
        // A job waiting for the user takes "cancel" and ends by itself, within its own deadline.
        for (const std::shared_ptr<Question>& question : open_)
            question->answered = true;
        open_.clear();
    }
    // Notifying outside the lock lets each askFromWorker() wake up, find its question answered and
    // return its empty answer (nullopt).
    answered_.notify_all();
    thread_.quit();
    // Joins the thread before worker_ is deleted, so worker_ is never deleted while its thread
    // still runs. worker_ is null afterwards, which makes post() and drain() return at once.
    thread_.wait();
    delete worker_;
    worker_ = nullptr;
}

void DeviceController::drain() {
    if (worker_ == nullptr)
        return;
    {
        const std::lock_guard lock(mutex_);
        // This thread does not run its event loop while it waits below, so a question's queued
        // call could never run. Marking the open questions answered, and letting draining_ refuse
        // new ones, keeps the worker from waiting forever.
        draining_ = true;
        for (const std::shared_ptr<Question>& question : open_)
            question->answered = true;
        open_.clear();
    }
    answered_.notify_all();
    // The marker runs on the worker after every job that is already on its queue. Jobs still held
    // in held_ are not on that queue, so the marker does not wait for them.
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> ran = done->get_future();
    QMetaObject::invokeMethod(
        worker_, [done] { done->set_value(); }, Qt::QueuedConnection);
    ran.wait();
    {
        const std::lock_guard lock(mutex_);
        draining_ = false;
    }
    // The outcomes of the drained jobs are still queued to this thread, so outstanding_ stays
    // above zero. drained_ lets state() read the session directly, and the next post() take a
    // fresh snapshot.
    drained_ = true;
}

// A copy by value of the session fields that this thread may need while a job is running. macKnown
// is taken from DeviceWaker::canWake().
DeviceController::State DeviceController::State::of(const DeviceSession& session) {
    State state;
    state.connected = session.hasIrccService();
    state.hasRest = session.hasRest();
    state.macKnown = DeviceWaker::canWake(session);
    state.deviceUdn = session.deviceUdn;
    state.macAddress = session.macAddress;
    state.baseUrl = session.baseUrl;
    state.wolMac = session.wolMac;
    state.broadcastAddress = session.broadcastAddress;
    state.location = session.location;
    state.typedLocation = session.typedLocation;
    state.idleWake = session.idleWake;
    state.credentials = session.credentials;
    return state;
}

void DeviceController::post(Job job, std::function<void(std::exception_ptr)> done) {
    if (worker_ == nullptr)
        return;
    // Numbers start at 1, so with firstCurrent_ at 0 every outcome is taken until the first
    // snapshot.
    const quint64 number = ++posted_;
    // A snapshot is taken when no job is outstanding or after a drain. For example, jobs 1 and 2
    // are posted, drain() runs, then job 3 is posted: firstCurrent_ becomes 3, and the late
    // outcomes of jobs 1 and 2 (1 and 2 are below 3) leave published_ as it was taken here.
    if (outstanding_ == 0 || std::exchange(drained_, false)) {
        // The session is still this thread's: what state() tells until this job ends. Jobs posted
        // before it that ran before a drain() tell nothing newer.
        published_ = State::of(session_);
        firstCurrent_ = number;
    }
    // busyChanged(true) goes out only on the step from 0 to 1. finishJob() sends the matching
    // false.
    if (++outstanding_ == 1)
        Q_EMIT busyChanged(true);
    dispatch([this, number, job = std::move(job), done = std::move(done)]() mutable {
        std::exception_ptr error;
        try {
            // Runs on the worker. Whatever the job throws is caught here and travels as an
            // exception_ptr, so nothing leaves the worker thread.
            job(session_);
        } catch (...) {
            error = std::current_exception();
        }
        // Taken here, where the session is the worker's, and handed over with the outcome.
        State after = State::of(session_);
        QMetaObject::invokeMethod(
            this,
            [this, number, error, after = std::move(after), done = std::move(done)]() mutable {
                // Only the outcomes of jobs posted since the latest snapshot may replace it.
                if (number >= firstCurrent_)
                    published_ = std::move(after);
                // The outcome is taken before the controller counts as idle, so that whoever
                // waits for idle sees it.
                if (done)
                    done(error);
                finishJob();
            },
            Qt::QueuedConnection);
    });
}

void DeviceController::dispatch(std::function<void()> run) {
    // While any hold is in force, runs wait in held_ in the order they were posted.
    if (holds_ > 0) {
        held_.push_back(std::move(run));
        return;
    }
    QMetaObject::invokeMethod(worker_, std::move(run), Qt::QueuedConnection);
}

void DeviceController::releaseJobs() {
    // A release without a hold is ignored. Nested holds need as many releases, and only the last
    // one sends the waiting runs on.
    if (holds_ == 0 || --holds_ > 0)
        return;
    // holds_ is 0 by now, so each dispatch() below queues straight on the worker, in the order the
    // runs were held.
    std::vector<std::function<void()>> waiting = std::move(held_);
    held_.clear();
    for (std::function<void()>& run : waiting)
        dispatch(std::move(run));
}

void DeviceController::finishJob() {
    if (--outstanding_ != 0)
        return;
    Q_EMIT busyChanged(false);
    // Moved out before the calls, so a callback that calls whenIdle() or wake() again goes into a
    // fresh list instead of the one being run.
    const std::vector<std::function<void()>> waiting = std::move(whenIdle_);
    whenIdle_.clear();
    for (const auto& fn : waiting)
        fn();
}

void DeviceController::whenIdle(std::function<void()> then) {
    // When nothing is outstanding, `then` runs at once, inside this call.
    if (isBusy())
        whenIdle_.push_back(std::move(then));
    else
        then();
}

bool DeviceController::canWake() const {
    // deviceMissing_ is set only by a connection that ended in NoDevice.
    return deviceMissing_ && state().macKnown && !waker_->isRunning();
}

void DeviceController::wake(WakeDone done, bool evenIfConnected) {
    if (isBusy()) {
        // Tried again once idle: only then is it known whether the device is connected.
        whenIdle_.push_back([this, done = std::move(done), evenIfConnected]() mutable {
            wake(std::move(done), evenIfConnected);
        });
        return;
    }
    // A connected device is done at once with how its connection went. A device that went missing
    // is woken even though the session still names an IRCC service.
    if (session_.hasIrccService() && !deviceMissing_ && !evenIfConnected) {
        if (done)
            done(connectionResult());
        return;
    }
    // A waker that is already running is joined rather than started again. If start() fails, the
    // waiter is told the MAC is unknown.
    if (!waker_->isRunning() && !waker_->start()) {
        if (done)
            done({DeviceConnector::Outcome::NoDevice,
                  Translations::text("zappit::RemoteWindow", wakeUnknownMac)});
        return;
    }
    if (done)
        wakeWaiters_.push_back(std::move(done));
}

void DeviceController::cancelWake() {
    waker_->cancel();
}

void DeviceController::wakeFinished(const WakeResult& result) {
    // Moved out first, so a waiter that calls wake() again is kept for the next run.
    const std::vector<WakeDone> waiters = std::move(wakeWaiters_);
    wakeWaiters_.clear();
    for (const WakeDone& done : waiters)
        done(result);
}

// A device that answers is not yet one that takes commands: only a registered (or paired) device
// with its IRCC service counts as connected.
WakeResult DeviceController::connectionResult() const {
    const auto said = [](const char* context, const QString& text) {
        return Translations::text(context, text);
    };
    switch (connection_) {
    case DeviceConnector::Outcome::Registered:
        // A device that registered but has no IRCC service is still not usable, and this gives it
        // its own message.
        return {connection_, state().connected
                                 ? QString()
                                 : said("zappit::DeviceConnector", DeviceConnector::cannotTakeIrccService)};
    case DeviceConnector::Outcome::NotPaired:
        return {connection_, said("zappit::RemoteWindow", wakeNotPaired)};
    case DeviceConnector::Outcome::NotRegistered:
        return {connection_, said("zappit::DeviceConnector", DeviceConnector::cannotRegister)};
    case DeviceConnector::Outcome::NoBaseUrl:
        return {connection_, said("zappit::DeviceConnector", DeviceConnector::cannotGetXCersUrl)};
    case DeviceConnector::Outcome::NoDevice:
        // NoDevice falls out of the switch into the "cannot find" text below.
        break;
    }
    return {connection_, said("zappit::DeviceConnector", DeviceConnector::cannotFindDevice)};
}

void DeviceController::connectDevice(bool showProgress) {
    // Counted up here and down in the done callback, so isConnecting() covers the whole job,
    // including the hand-over.
    ++connecting_;
    struct Result {
        DeviceConnector::Outcome outcome = DeviceConnector::Outcome::NoDevice;
        bool connectedForMac = false;
        bool credentialsChanged = false;
    };
    // Written by the job on the worker and read by the done callback only after the queued
    // hand-over.
    auto result = std::make_shared<Result>();
    post(
        [this, showProgress, result, asker = pinAsker_](DeviceSession& session) {
            const DeviceCredentials before = session.credentials;
            const struct Compare {
                const DeviceSession& session;
                const DeviceCredentials& before;
                Result& result;
                // Runs on every way out of the job, a throw included, so credentialsChanged is set
                // even when the connection fails.
                ~Compare() { result.credentialsChanged = !(session.credentials == before); }
            } compare{session, before, *result};
            // Signals sent from here reach the window through its event loop, in the order sent.
            QString shown;
            DeviceConnector connector(
                session, [this](const QString& text) { Q_EMIT warning(text); },
                [this, &shown](const QString& name) {
                    shown = name;
                    Q_EMIT friendlyName(name);
                });
            if (showProgress)
                connector.setProgressSink([this](const QString& text) { Q_EMIT progress(text); });
            if (asker) {
                connector.setPinPrompt([this, &shown, &asker] {
                    // Blocks the worker until this object's thread answers, or until shutdown() or
                    // drain() cancels the question.
                    return askFromWorker([name = shown, asker] { return asker(name); });
                });
            }
            result->outcome = connector.connectDevice();
            connector.learnDeviceMac();
            result->connectedForMac = connector.connectedForMac();
        },
        [this, result](std::exception_ptr error) {
            --connecting_;
            // Only NoDevice counts as missing. Any other outcome, even a failed registration,
            // means the device answered.
            deviceMissing_ = result->outcome == DeviceConnector::Outcome::NoDevice;
            connection_ = result->outcome;
            Q_EMIT connected(result->outcome, result->connectedForMac, result->credentialsChanged);
            // A fault of the program, not of the device: the window tells it as one.
            if (error)
                Q_EMIT fault(faultText(error));
            // Clears the flag, so only the connection that a wake started reports to the wake's
            // waiters.
            if (std::exchange(wakeConnecting_, false))
                wakeFinished(connectionResult());
        });
}

void DeviceController::send(const QString& code, bool repeat, std::function<void(std::exception_ptr)> done) {
    post(
        [code, repeat](DeviceSession& session) {
            if (repeat)
                session.sendIrccRepeat(code);
            else
                session.sendIrccCode(code);
        },
        std::move(done));
}

void DeviceController::askDeviceMac() {
    auto mac = std::make_shared<QString>();
    post(
        [mac](DeviceSession& session) {
            // If this throws, *mac stays empty and the done callback sends learnedMac with an
            // empty text, ignoring the error.
            DeviceConnector(session, {}, {}).askDeviceMac();
            *mac = session.wolMac;
        },
        [this, mac](std::exception_ptr) { Q_EMIT learnedMac(*mac); });
}

std::optional<QString> DeviceController::askFromWorker(std::function<std::optional<QString>()> question) {
    // Runs on the worker. The question is registered under the lock before it is queued, so a
    // shutdown() from now on marks it answered.
    auto open = std::make_shared<Question>();
    {
        const std::lock_guard lock(mutex_);
        if (shuttingDown_ || draining_)
            return std::nullopt;
        open_.push_back(open);
    }
    QMetaObject::invokeMethod(
        this,
        [this, open, question = std::move(question)] {
            {
                const std::lock_guard lock(mutex_);
                // shutdown() or drain() may have cancelled the question while this call was
                // queued. It is then not asked at all.
                if (open->answered)
                    return;
            }
            std::optional<QString> text;
            try {
                text = question();
            } catch (...) {
                // A window that failed to ask counts as "cancel"; nothing crosses the event dispatch.
            }
            answer(open, std::move(text));
        },
        Qt::QueuedConnection);
    std::unique_lock lock(mutex_);
    answered_.wait(lock, [&open] { return open->answered; });
    // This is nullopt when the question was cancelled instead of answered.
    return open->answer;
}

void DeviceController::answer(const std::shared_ptr<Question>& question, std::optional<QString> text) {
    {
        const std::lock_guard lock(mutex_);
        // The first answer wins. A cancel that arrives after the real answer, or an answer after a
        // cancel, changes nothing.
        if (question->answered)
            return;
        question->answered = true;
        question->answer = std::move(text);
        open_.erase(std::remove(open_.begin(), open_.end(), question), open_.end());
    }
    answered_.notify_all();
}

} // namespace zappit
