#include "core/automation/call_queue.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace zappit {
namespace {

using namespace std::chrono_literals;
using Refusal = CallQueue::Refusal;

// A clock the test moves by hand; calls "take" time by moving it while they run.
struct HandClock {
    std::chrono::steady_clock::time_point now{};
    CallQueue::Clock clock() {
        return [this] { return now; };
    }
};

struct Log {
    QStringList ran;
    QStringList refused;
};

void add(CallQueue& queue, Log& log, const QString& client, const QString& name,
         std::function<void()> during = {}) {
    queue.enqueue(
        client,
        [&log, name, during] {
            log.ran.append(name);
            if (during)
                during();
        },
        [&log, name](Refusal refusal) {
            log.refused.append(name + (refusal == Refusal::Busy   ? ":busy"
                                       : refusal == Refusal::Full ? ":full"
                                                                  : ":expired"));
        });
}

void drain(const CallQueue& queue) {
    for (int i = 0; i < 1000 && queue.waiting() > 0; ++i)
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

TEST(CallQueue, CallsRunInOrderFromTheEventLoopAndExpireWhenTheirSenderHasGivenUp) {
    HandClock hand;
    CallQueue queue(hand.clock());
    queue.setExpiry(25s);
    Log log;
    // Each send takes 10 s of a slow device; the later ones have waited too long when their turn comes.
    for (const QString name : {"a", "b", "c", "d", "e"})
        add(queue, log, QStringLiteral("client%1").arg(name), name, [&] { hand.now += 10s; });
    EXPECT_TRUE(log.ran.isEmpty()) << "nothing runs inside the call that asked";
    drain(queue);
    // a starts at 0 s, b at 10 s, c at 20 s; d would start at 30 s.
    EXPECT_EQ(log.ran, QStringList({"a", "b", "c"}));
    EXPECT_EQ(log.refused, QStringList({"d:expired", "e:expired"}));
}

TEST(CallQueue, CallsTakenRightAfterALongOneAreTimedFromItsStart) {
    HandClock hand;
    CallQueue queue(hand.clock());
    queue.setExpiry(25s);
    Log log;
    // While "long" blocks the loop for 20 s, "late" arrives unseen; it is taken only afterwards.
    add(queue, log, "one", "long", [&] { hand.now += 20s; });
    QCoreApplication::processEvents(); // runs "long"
    add(queue, log, "two", "late", [&] { hand.now += 10s; });
    add(queue, log, "three", "later");
    drain(queue);
    // "late" runs at 20 s, counted as having waited up to 20 s; "later" then starts at 30 s.
    EXPECT_EQ(log.ran, QStringList({"long", "late"}));
    EXPECT_EQ(log.refused, QStringList({"later:expired"}));

    // Once the loop has turned, a new call is timed from its own arrival again.
    hand.now += 100s;
    add(queue, log, "one", "fresh");
    drain(queue);
    EXPECT_EQ(log.ran.last(), "fresh");
}

TEST(CallQueue, EachClientHasABoundedQueueAndALeavingClientsCallsAreDropped) {
    HandClock hand;
    CallQueue queue(hand.clock());
    queue.setPerClientLimit(3);
    Log log;
    for (int i = 0; i < 5; ++i)
        add(queue, log, "greedy", QStringLiteral("g%1").arg(i));
    add(queue, log, "modest", "m0");
    add(queue, log, "leaves", "l0");
    add(queue, log, "leaves", "l1");
    // Refused at once, before anything ran.
    EXPECT_EQ(log.refused, QStringList({"g3:busy", "g4:busy"}));
    queue.dropClient("leaves");
    drain(queue);
    EXPECT_EQ(log.ran, QStringList({"g0", "g1", "g2", "m0"}));
    // A client with room again may queue again.
    add(queue, log, "greedy", "g5");
    drain(queue);
    EXPECT_EQ(log.ran.last(), "g5");
}

TEST(CallQueue, AllClientsTogetherHaveABoundedQueue) {
    HandClock hand;
    CallQueue queue(hand.clock());
    Log log;
    // Sixteen clients fill their share of 16 each: 256 calls, the whole queue.
    for (int client = 0; client < 16; ++client)
        for (int i = 0; i < 16; ++i)
            add(queue, log, QStringLiteral("client%1").arg(client),
                QStringLiteral("c%1.%2").arg(client).arg(i));
    EXPECT_TRUE(log.refused.isEmpty());
    EXPECT_EQ(queue.waiting(), 256);
    // The 257th is refused whoever sends it, a client with no call waiting included.
    add(queue, log, "newcomer", "n0");
    add(queue, log, "client0", "c0.16");
    EXPECT_EQ(log.refused, QStringList({"n0:full", "c0.16:busy"}));
    drain(queue);
    EXPECT_EQ(log.ran.size(), 256);
    add(queue, log, "newcomer", "n1");
    drain(queue);
    EXPECT_EQ(log.ran.last(), "n1");
}

} // namespace
} // namespace zappit
