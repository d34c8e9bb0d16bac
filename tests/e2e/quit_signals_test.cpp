// SIGTERM and SIGINT become a request on the event loop while QuitSignals lives, and end the process
// as before once it is gone.
#include "ui/app/quit_signals.h"

#include "core/platform/error.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

#include <csignal>

namespace zappit {
namespace {

TEST(QuitSignals, EachSignalArrivesOnTheEventLoopInOrder) {
    QList<int> received;
    {
        QuitSignals quit;
        QObject::connect(&quit, &QuitSignals::quitRequested, [&](int number) { received.append(number); });
        ASSERT_EQ(::raise(SIGTERM), 0);
        ASSERT_EQ(::raise(SIGINT), 0);
        // Nothing happens inside the handler itself: the requests wait for the event loop.
        EXPECT_TRUE(received.isEmpty());
        const QDeadlineTimer deadline(5000);
        while (received.size() < 2 && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_THROW(QuitSignals second, Error);
    }
    EXPECT_EQ(received, QList<int>({SIGTERM, SIGINT}));

    struct sigaction restored {};
    ASSERT_EQ(::sigaction(SIGTERM, nullptr, &restored), 0);
    EXPECT_EQ(restored.sa_handler, SIG_DFL);
    // A new one may be made once the first is gone.
    QuitSignals again;
}

} // namespace
} // namespace zappit
