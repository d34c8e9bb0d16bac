// The device controller's thread: jobs in order off the caller's thread, outcomes back on it,
// questions to the user from a job, and an end that never waits on one.
#include "core/device/device_controller.h"

#include "support/fake_device_platform.h"
#include "core/platform/error.h"
#include "support/event_loop_wait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QThread>

#include <future>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

namespace zappit {
namespace {

TEST(DeviceController, JobsRunInOrderOffTheCallersThreadAndTellTheirOutcomeOnIt) {
    testing::FakeDevicePlatform platform;
    DeviceController controller(platform);
    QThread* const caller = QThread::currentThread();
    std::vector<int> ran;
    std::vector<QThread*> jobThreads;
    std::vector<QString> told;
    std::vector<QThread*> doneThreads;
    for (int job = 1; job <= 3; ++job) {
        controller.post(
            [job, &ran, &jobThreads](DeviceSession&) {
                // The first job is the slowest: order is the posting's, not the finishing's.
                if (job == 1)
                    QThread::msleep(50);
                ran.push_back(job);
                jobThreads.push_back(QThread::currentThread());
                if (job == 2)
                    throw Error(QStringLiteral("The device did not answer."));
            },
            [&told, &doneThreads](std::exception_ptr error) {
                told.push_back(error ? DeviceController::faultText(error) : QStringLiteral("done"));
                doneThreads.push_back(QThread::currentThread());
            });
    }
    EXPECT_TRUE(controller.isBusy());
    ASSERT_TRUE(test::waitUntil([&] { return !controller.isBusy(); }));
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(told, (std::vector<QString>{"done", "The device did not answer.", "done"}));
    for (QThread* thread : jobThreads)
        EXPECT_NE(thread, caller);
    for (QThread* thread : doneThreads)
        EXPECT_EQ(thread, caller);
}

TEST(DeviceController, AQuestionIsAskedOnTheCallersThreadWhileTheJobWaits) {
    testing::FakeDevicePlatform platform;
    DeviceController controller(platform);
    QThread* askedOn = nullptr;
    std::optional<QString> answer;
    controller.post([&](DeviceSession&) {
        answer = controller.askFromWorker([&askedOn]() -> std::optional<QString> {
            askedOn = QThread::currentThread();
            return QStringLiteral("0815");
        });
    });
    ASSERT_TRUE(test::waitUntil([&] { return !controller.isBusy(); }));
    EXPECT_EQ(askedOn, QThread::currentThread());
    EXPECT_EQ(answer, QStringLiteral("0815"));
}

// Closing while a job waits for the user: the question is answered "cancel" and the end comes at once,
// though the event loop that would show the question never runs again.
TEST(DeviceController, AnOpenQuestionIsCancelledAtTheEndAndTheThreadJoins) {
    testing::FakeDevicePlatform platform;
    auto controller = std::make_unique<DeviceController>(platform);
    std::promise<void> asking;
    std::optional<QString> answer = QStringLiteral("not asked");
    bool asked = false;
    DeviceController* const asker = controller.get();
    controller->post([&](DeviceSession&) {
        asking.set_value();
        answer = asker->askFromWorker([&asked]() -> std::optional<QString> {
            asked = true;
            return QStringLiteral("0815");
        });
    });
    asking.get_future().wait();
    QElapsedTimer clock;
    clock.start();
    controller.reset();
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_EQ(answer, std::nullopt);
    EXPECT_FALSE(asked);
}

TEST(DeviceController, DrainComesAfterThePostedJobs) {
    testing::FakeDevicePlatform platform;
    DeviceController controller(platform);
    std::vector<int> ran;
    controller.post([&ran](DeviceSession&) {
        QThread::msleep(30);
        ran.push_back(1);
    });
    controller.post([](DeviceSession&) { throw Error(QStringLiteral("gone")); });
    controller.drain();
    ran.push_back(2);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    ASSERT_TRUE(test::waitUntil([&] { return !controller.isBusy(); }));
}

// The window reads the state while jobs run: what it sees is what the session was when the first
// job was posted, then what each job left, never the session the worker is changing.
TEST(DeviceController, TheStateIsWhatTheLastEndedJobLeftWhileJobsRun) {
    testing::FakeDevicePlatform platform;
    DeviceController controller(platform);
    controller.session().wolMac = QStringLiteral("before");
    controller.session().credentials.cookie = QStringLiteral("old=1");
    std::promise<void> firstRunning;
    std::promise<void> letFirstEnd;
    std::shared_future<void> firstMayEnd = letFirstEnd.get_future().share();
    std::promise<void> letSecondEnd;
    std::shared_future<void> secondMayEnd = letSecondEnd.get_future().share();
    controller.post([&firstRunning, firstMayEnd](DeviceSession& session) {
        session.wolMac = QStringLiteral("10-08-b1-31-81-b5");
        firstRunning.set_value();
        firstMayEnd.wait();
    });
    controller.post([secondMayEnd](DeviceSession& session) {
        session.credentials.cookie = QStringLiteral("new=2");
        secondMayEnd.wait();
    });
    firstRunning.get_future().wait();
    EXPECT_EQ(controller.state().wolMac, "before");
    EXPECT_FALSE(controller.state().macKnown);
    letFirstEnd.set_value();
    ASSERT_TRUE(test::waitUntil([&] { return controller.state().wolMac != "before"; }));
    EXPECT_EQ(controller.state().wolMac, "10-08-b1-31-81-b5");
    EXPECT_TRUE(controller.state().macKnown);
    EXPECT_EQ(controller.state().credentials.cookie, "old=1") << "the second job has not ended";
    EXPECT_TRUE(controller.isBusy());
    letSecondEnd.set_value();
    ASSERT_TRUE(test::waitUntil([&] { return !controller.isBusy(); }));
    EXPECT_EQ(controller.state().credentials.cookie, "new=2");
}

TEST(DeviceController, HeldJobsWaitForTheReleaseAndThenRunInTheirOrder) {
    testing::FakeDevicePlatform platform;
    DeviceController controller(platform);
    std::vector<int> ran;
    controller.holdJobs();
    controller.post([&ran](DeviceSession&) { ran.push_back(1); });
    controller.post([&ran](DeviceSession&) { ran.push_back(2); });
    EXPECT_FALSE(test::waitUntil([&] { return !ran.empty(); }, 100)) << "nothing runs while held";
    EXPECT_TRUE(controller.isBusy());
    controller.releaseJobs();
    controller.post([&ran](DeviceSession&) { ran.push_back(3); });
    ASSERT_TRUE(test::waitUntil([&] { return !controller.isBusy(); }));
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

// After drain() the session is this thread's: what it changes there shows at once, and outcomes of
// the drained jobs that arrive later do not bring an older state back.
TEST(DeviceController, AfterADrainTheStateIsTheSessionAsThisThreadLeftIt) {
    testing::FakeDevicePlatform platform;
    DeviceController controller(platform);
    controller.post(
        [](DeviceSession& session) { session.baseUrl = QStringLiteral("http://127.0.0.1:1/sony"); });
    controller.drain();
    EXPECT_EQ(controller.state().baseUrl, "http://127.0.0.1:1/sony");
    controller.session().baseUrl = QStringLiteral("http://127.0.0.1:2/sony");
    std::promise<void> letEnd;
    std::shared_future<void> mayEnd = letEnd.get_future().share();
    controller.post([mayEnd](DeviceSession&) { mayEnd.wait(); });
    ASSERT_FALSE(test::waitUntil([] { return false; }, 50));
    EXPECT_EQ(controller.state().baseUrl, "http://127.0.0.1:2/sony") << "not the drained job's";
    letEnd.set_value();
    ASSERT_TRUE(test::waitUntil([&] { return !controller.isBusy(); }));
    EXPECT_EQ(controller.state().baseUrl, "http://127.0.0.1:2/sony");
}

} // namespace
} // namespace zappit
