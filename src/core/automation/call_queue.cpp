/*
 * Runs device calls one at a time from the event loop. enqueueAsync checks the limits, then stores
 * the call with its arrival time. scheduleNext posts a runNext only when nothing is posted or
 * running. runNext refuses expired calls and starts the first live one. The finished callback
 * leads to finish, which clears running_ and schedules the next call.
 */
#include "core/automation/call_queue.h"

#include <QPointer>

#include <algorithm>
#include <memory>

namespace zappit {

CallQueue::CallQueue(Clock clock, QObject* parent) : QObject(parent), clock_(std::move(clock)) {}

void CallQueue::enqueue(const QString& client, Run run, Refuse refuse) {
    // A synchronous run is wrapped so that it reports finished as soon as it returns.
    enqueueAsync(
        client,
        [run = std::move(run)](const std::function<void()>& finished) {
            run();
            finished();
        },
        std::move(refuse));
}

void CallQueue::enqueueAsync(const QString& client, AsyncRun run, Refuse refuse) {
    // The per-client limit is checked first, so a client at its own limit gets Busy even when the
    // queue is also full.
    if (waitingOf(client) >= perClient_) {
        refuse(Refusal::Busy);
        return;
    }
    if (waiting() >= total_) {
        refuse(Refusal::Full);
        return;
    }
    calls_.push_back(
        Call{client, arrivedNoEarlierThan_.value_or(clock_()), std::move(run), std::move(refuse)});
    scheduleNext();
}

void CallQueue::dropClient(const QString& client) {
    std::erase_if(calls_, [&](const Call& call) { return call.client == client; });
}

qsizetype CallQueue::waitingOf(const QString& client) const {
    return qsizetype(std::count_if(calls_.cbegin(), calls_.cend(),
                                   [&](const Call& call) { return call.client == client; }));
}

void CallQueue::scheduleNext() {
    // Together these flags keep at most one runNext posted and no call started while another is
    // unfinished.
    if (scheduled_ || running_ || calls_.empty())
        return;
    scheduled_ = true;
    QMetaObject::invokeMethod(this, &CallQueue::runNext, Qt::QueuedConnection);
}

void CallQueue::runNext() {
    scheduled_ = false;
    arrivedNoEarlierThan_.reset();
    while (!calls_.empty()) {
        Call call = std::move(calls_.front());
        calls_.pop_front();
        const auto started = clock_();
        // With the 25000 ms expiry, a call that arrived at t and is taken at t+26 s is refused
        // Expired, and the loop moves on to the next call.
        if (started - call.arrival > expiry_) {
            call.refuse(Refusal::Expired);
            continue;
        }
        running_ = true;
        // inRun is true only while run() is on the stack, so a finished() called from inside run()
        // reaches finish with atOnce true. The QPointer makes a finished() that arrives after the
        // queue is destroyed do nothing.
        auto inRun = std::make_shared<bool>(true);
        call.run([queue = QPointer<CallQueue>(this), inRun, started] {
            if (queue)
                queue->finish(*inRun, started);
        });
        *inRun = false;
        break;
    }
    scheduleNext();
}

void CallQueue::finish(bool atOnce, std::chrono::steady_clock::time_point started) {
    // A second finished() from the same call, or one after dropClient, finds running_ false and is
    // ignored.
    if (!running_)
        return;
    running_ = false;
    if (atOnce) {
        // The call held the event loop: posted after every call that arrived meanwhile, this ends
        // the window in which they are timed from this call's start.
        arrivedNoEarlierThan_ = started;
        QMetaObject::invokeMethod(
            this, [this] { arrivedNoEarlierThan_.reset(); }, Qt::QueuedConnection);
    }
    scheduleNext();
}

} // namespace zappit
