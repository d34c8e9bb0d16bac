// The real zappit executable as a child process against a simulated device: it registers at start
// and, asked to quit with a signal as the session does at logout, closes normally and saves.
#include "e2e/e2e_rig.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <csignal>
#include <thread>

namespace zappit::test {
namespace {

struct QuitCase {
    const char* name;
    QStringList arguments;
    int signalNumber;
};

void PrintTo(const QuitCase& row, std::ostream* out) {
    *out << row.name;
}

// The program in a folder of its own; killed when the test ends, however it ends.
class ChildProgram {
public:
    ChildProgram(const QString& home, const QStringList& arguments) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ZAPPIT_HOME"), home);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("ZAPPIT_UPNP_INTERFACE"), QStringLiteral("lo"));
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(QStringLiteral(ZAPPIT_EXECUTABLE), arguments);
    }
    ~ChildProgram() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    QProcess process;
};

// True once the process has a handler for the signal (the SigCgt mask in /proc), at most `timeout`.
bool waitUntilCaught(qint64 pid, int signalNumber, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    do {
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        if (status.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : status.readAll().split('\n')) {
                if (line.startsWith("SigCgt:") &&
                    (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signalNumber - 1)) & 1)
                    return true;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (std::chrono::steady_clock::now() < end);
    return false;
}

class ProgramQuit : public ::testing::TestWithParam<QuitCase> {};

TEST_P(ProgramQuit, RegistersAtStartAndSavesWhenAskedToQuit) {
    ASSERT_TRUE(SimulatedDevice::insidePrivateNetwork());
    SimulatedDevice tv;
    QTemporaryDir home;
    {
        QFile settings(home.filePath(QStringLiteral("zappit.ini")));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write(QStringLiteral("[Settings]\r\nFirstrun=0\r\nUdn=%1\r\n").arg(tv.udn()).toUtf8());
    }

    ChildProgram zappit(home.path(), GetParam().arguments);
    ASSERT_TRUE(zappit.process.waitForStarted(10000));
    const QString base = pathOf(tv.baseUrl());
    ASSERT_EQ(tv.waitForRequests(base + QStringLiteral("/"), 1, std::chrono::seconds(20)).size(), 1u)
        << "no registration arrived";
    const std::vector<sim::LoggedRequest> made = registrations(tv);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0].path, base + QStringLiteral("/register"));
    // Only loopback exists here, and loopback has no hardware address: the fixed identity goes out.
    EXPECT_EQ(made[0].query, QStringLiteral("name=Zappit_&registrationType=initial&deviceId="
                                            "quab%3A37365330-A7Y5-04BE-6W0M-6H3U7M0H0Z6N"));

    // The signal is caught once the start-up is over and the event loop about to run.
    ASSERT_TRUE(
        waitUntilCaught(zappit.process.processId(), GetParam().signalNumber, std::chrono::seconds(10)));
    ASSERT_EQ(::kill(pid_t(zappit.process.processId()), GetParam().signalNumber), 0);
    ASSERT_TRUE(zappit.process.waitForFinished(10000)) << "the program did not end when asked to";
    EXPECT_EQ(zappit.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(zappit.process.exitCode(), 0);

    QFile settings(home.filePath(QStringLiteral("zappit.ini")));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    const QByteArray saved = settings.readAll();
    for (const QString& line :
         {QStringLiteral("Udn=") + tv.udn(), QStringLiteral("Devurl=") + tv.baseUrl(),
          QStringLiteral("Firstrun=0"), QStringLiteral("PrevChannel=1"), QStringLiteral("Widgets=1"),
          QStringLiteral("Wleft=360"), QStringLiteral("Wtop=14"), QStringLiteral("MAC=")})
        EXPECT_TRUE(saved.contains((line + QStringLiteral("\r\n")).toUtf8())) << saved.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Signals, ProgramQuit,
                         ::testing::Values(QuitCase{"TermAtLogout", {}, SIGTERM},
                                           QuitCase{"InterruptedHiddenInAutomationStart",
                                                    {QStringLiteral("-AUTOMATION")},
                                                    SIGINT}),
                         [](const ::testing::TestParamInfo<QuitCase>& param) {
                             return std::string(param.param.name);
                         });

} // namespace
} // namespace zappit::test
