// The device controller's thread: jobs in order off the caller's thread, outcomes back on it,
// questions to the user from a job, and an end that never waits on one.
#include "device/device_controller.h"

#include "device/fake_device_platform.h"
#include "platform/error.h"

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

// Pumps this thread's event loop, through which outcomes and questions reach the caller, until
// done returns true. The 1 ms sleep keeps it from spinning, and returning false on timeout lets
// ASSERT fail instead of hanging.
bool runLoopUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QThread::msleep(1);
    }
    return true;
}

TEST(DeviceController, JobsRunInOrderOffTheCallersThreadAndTellTheirOutcomeOnIt) {
    testing::FakeDevicePlatform platform;
    DeviceController controller(platform);
    QThread* const caller = QThread::currentThread();
    std::vector<int> ran;
    std::vector<QThread*> jobThreads;
    std::vector<QString> told;
    std::vector<QThread*> doneThreads;
    for (int job = 1; job <= 3; ++job) {
        // Job 2 throws Error, and faultText turns that exception into the text told to the outcome
        // callback.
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
    // Busy right after posting, before the loop has delivered any outcome.
    EXPECT_TRUE(controller.isBusy());
    ASSERT_TRUE(runLoopUntil([&] { return !controller.isBusy(); }));
    // The order holds even though job 1 sleeps 50 ms, and job 2's exception does not stop job 3.
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(told, (std::vector<QString>{"done", "The device did not answer.", "done"}));
    // Jobs run off the caller's thread, while outcomes run on it.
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
        // askFromWorker blocks the job until the question has run on the caller's thread, which
        // happens while runLoopUntil pumps events; its answer is returned to the job.
        answer = controller.askFromWorker([&askedOn]() -> std::optional<QString> {
            askedOn = QThread::currentThread();
            return QStringLiteral("0815");
        });
    });
    ASSERT_TRUE(runLoopUntil([&] { return !controller.isBusy(); }));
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
        // Signals that the job has started, so the reset below comes while the job is entering
        // askFromWorker or already waiting in it.
        asking.set_value();
        answer = asker->askFromWorker([&asked]() -> std::optional<QString> {
            asked = true;
            return QStringLiteral("0815");
        });
    });
    // Waits without running the event loop, so the question can never be shown.
    asking.get_future().wait();
    QElapsedTimer clock;
    clock.start();
    // Destroying the controller must cancel the question and join the thread within a second.
    controller.reset();
    EXPECT_LT(clock.elapsed(), 1000);
    // A cancelled question gives nullopt, and the question function never ran.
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
    controller.post([&ran](DeviceSession&) { throw Error(QStringLiteral("gone")); });
    // drain returns only after both posted jobs have run, including the one that throws, so 1 is
    // recorded before 2.
    controller.drain();
    ran.push_back(2);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    // Outcomes of the drained jobs are still delivered through the loop.
    ASSERT_TRUE(runLoopUntil([&] { return !controller.isBusy(); }));
}

} // namespace
} // namespace zappit
