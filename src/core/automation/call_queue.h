#pragma once

#include <QObject>
#include <QString>

#include <chrono>
#include <deque>
#include <functional>
#include <optional>

namespace zappit {

// Calls that reach the device, carried out one at a time in arrival order from the event loop.
// A call that waited longer than its sender waits for an answer is refused instead of carried out:
// the sender has given up, and a channel change a minute after a script ended would surprise its
// user. Each client has a bounded number of calls waiting, and so have all clients together; one
// more is refused at once.
class CallQueue : public QObject {
    Q_OBJECT
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    // Busy: the client's own calls fill its share; Full: all clients' calls fill the queue.
    enum class Refusal { Busy, Full, Expired };
    using Run = std::function<void()>;
    // A call that is over only once it calls `finished`; the next one waits for that.
    using AsyncRun = std::function<void(std::function<void()> finished)>;
    using Refuse = std::function<void(Refusal)>;

    // A D-Bus client's default reply time-out.
    static constexpr std::chrono::milliseconds kDefaultExpiry{25000};
    static constexpr int kDefaultPerClient = 16;
    static constexpr int kDefaultTotal = 256;

    explicit CallQueue(Clock clock = &std::chrono::steady_clock::now, QObject* parent = nullptr);

    // Takes a call of `client`; refuse(Busy) at once when that client has too many waiting,
    // refuse(Full) when all clients have.
    void enqueue(const QString& client, Run run, Refuse refuse);
    void enqueueAsync(const QString& client, AsyncRun run, Refuse refuse);
    // Forgets the waiting calls of a client that left: nobody is there to answer.
    void dropClient(const QString& client);

    void setExpiry(std::chrono::milliseconds expiry) { expiry_ = expiry; }
    void setPerClientLimit(int limit) { perClient_ = limit; }
    void setTotalLimit(int limit) { total_ = limit; }
    qsizetype waiting() const { return qsizetype(calls_.size()); }

private:
    struct Call {
        QString client;
        std::chrono::steady_clock::time_point arrival;
        AsyncRun run;
        Refuse refuse;
    };
    void finish(bool atOnce, std::chrono::steady_clock::time_point started);

    void scheduleNext();
    void runNext();
    qsizetype waitingOf(const QString& client) const;

    Clock clock_;
    std::chrono::milliseconds expiry_ = kDefaultExpiry;
    int perClient_ = kDefaultPerClient;
    int total_ = kDefaultTotal;
    std::deque<Call> calls_;
    bool scheduled_ = false;
    // A call is under way and has not finished.
    bool running_ = false;
    // While a call runs the event loop stands still and later calls pile up unseen; those taken
    // right after it may have arrived as early as its start, and are timed from there.
    std::optional<std::chrono::steady_clock::time_point> arrivedNoEarlierThan_;
};

} // namespace zappit
