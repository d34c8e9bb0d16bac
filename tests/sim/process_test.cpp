// zappit-devicesim as the program's end-to-end tests and the demo run it.
#include "sim_client.h"
#include "support/sim_device.h"
#include "support/sim_process.h"

#include "sim/command_line.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>

using namespace zappit;
using namespace zappit::test;

namespace {

// Runs the simulator as a separate process with the player kind, a name and a text field. port()
// is nonzero once the process has reported where it listens.
TEST(SimProcess, ReportsItsPortLogsJsonLinesAndStopsCleanly) {
    SimulatorProcess device({"--kind", "bd", "--name", "Test BD", "--text-field", "hi"});
    ASSERT_NE(device.port(), 0);
    const auto description = httpGet(device.origin() + "/Ircc.xml");
    EXPECT_EQ(description.status, 200);
    // The description must carry the given friendly name and the UDN the process runs with.
    EXPECT_TRUE(description.body.contains("<friendlyName>Test BD</friendlyName>"));
    EXPECT_TRUE(description.body.contains(device.udn().toUtf8()));
    // The query goes out as "a+b" unencoded, since the client turns URL encoding off.
    EXPECT_EQ(httpGet(device.origin() + "/sendText?text=a+b").status, 200);
    // waitForRequests waits for matching entries in the process's log. With a count of 1 and 50
    // ms, /getText must stay absent, as no such request was sent.
    EXPECT_EQ(device.waitForRequests("/sendText").size(), 1u);
    EXPECT_TRUE(device.waitForRequests("/getText", 1, std::chrono::milliseconds(50)).empty());

    // The log holds both requests in order, the raw query as sent, and the state after each. The
    // "+" in the query became a space in textField.
    const auto log = device.httpRequests();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].method, "GET");
    EXPECT_EQ(log[0].path, "/Ircc.xml");
    EXPECT_EQ(log[1].query, "text=a+b");
    EXPECT_EQ(log[1].state.textField, "a b");
    // stop() returns the exit code, and 0 marks a clean shutdown.
    EXPECT_EQ(device.stop(), 0);
}

TEST(SimProcess, EndsByItselfAfterMaxSeconds) {
    QElapsedTimer timer;
    timer.start();
    QProcess process;
    // Started directly with no stop request, so only --max-seconds can end it. The 5 s wait and
    // the 4 s bound leave room above the 1 s limit. Stdout must still begin with the port line.
    process.start(SimulatorProcess::executable(), {"--max-seconds", "1", "--udn", "max-seconds-test"});
    ASSERT_TRUE(process.waitForFinished(5000));
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_TRUE(process.readAllStandardOutput().startsWith("PORT "));
    EXPECT_LT(timer.elapsed(), 4000);
}

TEST(SimProcess, RefusesBadOptionsWithAMessage) {
    // Each line is invalid in its own way: an unknown kind, an unknown fault name, a port above
    // 65535, a non-numeric delay, an interface address, and a stray positional word.
    const QStringList cases[] = {
        {"--kind", "vcr"},      {"--fault", "bogus"},          {"--port", "70000"},
        {"--delay-ms", "soon"}, {"--interface", "10.255.0.1"}, {"stray"},
    };
    for (const auto& args : cases) {
        QProcess process;
        // --max-seconds 2 is added so that a process which wrongly accepted the options still ends
        // within the 5 s wait. Exit code 2 and the "zappit-devicesim: " prefix on stderr mark a
        // refusal.
        process.start(SimulatorProcess::executable(), args + QStringList{"--max-seconds", "2"});
        ASSERT_TRUE(process.waitForFinished(5000)) << args.join(' ').toStdString();
        EXPECT_EQ(process.exitCode(), 2) << args.join(' ').toStdString();
        EXPECT_TRUE(process.readAllStandardError().startsWith("zappit-devicesim: "))
            << args.join(' ').toStdString();
    }
}

// parse takes argv with the program name first. --fault takes a comma-separated list and may
// repeat, and faults are gathered in order across both uses.
TEST(SimCommandLine, ReadsEveryOption) {
    const auto line = sim::CommandLine::parse({"zappit-devicesim",
                                               "--kind",
                                               "avr",
                                               "--name",
                                               "Den",
                                               "--udn",
                                               "uuid:1",
                                               "--port",
                                               "8080",
                                               "--delay-ms",
                                               "50",
                                               "--log",
                                               "/tmp/x.jsonl",
                                               "--text-field",
                                               "",
                                               "--fault",
                                               "register-fails,malformed-xml",
                                               "--fault",
                                               "never-answer",
                                               "--max-seconds",
                                               "9"});
    const auto& o = line.options;
    EXPECT_EQ(o.kind, sim::DeviceKind::Avr);
    EXPECT_EQ(o.friendlyName, "Den");
    EXPECT_EQ(o.udn, "uuid:1");
    EXPECT_EQ(o.port, 8080);
    EXPECT_EQ(o.delayMs, 50);
    EXPECT_EQ(o.logPath, "/tmp/x.jsonl");
    // An empty --text-field gives a value that is present but empty. Leaving the option out gives
    // no value at all, as the last check shows.
    EXPECT_EQ(o.textField, QString(""));
    EXPECT_EQ(o.faults,
              (sim::SimulatorFaults{sim::SimulatorFault::RegisterFails, sim::SimulatorFault::MalformedXml,
                                    sim::SimulatorFault::NeverAnswer}));
    EXPECT_EQ(line.maxSeconds, 9);
    // Without --interface the address falls back to loopback and is not marked explicit.
    EXPECT_EQ(o.interfaceAddress, "127.0.0.1");
    EXPECT_FALSE(o.interfaceExplicit);
    EXPECT_FALSE(sim::CommandLine::parse({"zappit-devicesim"}).options.textField.has_value());
}

// A LAN address set in the options without marking it explicit makes start() throw a runtime_error
// whose message contains "refusing". FAIL is reached only if start() returns.
TEST(SimSafety, ANonLoopbackAddressMustBeAskedForExplicitly) {
    sim::SimulatorOptions options;
    options.interfaceAddress = "192.168.1.100";
    sim::DeviceSimulator device(options);
    try {
        device.start();
        FAIL() << "started on a LAN address";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(QString(e.what()).contains("refusing")) << e.what();
    }
}

} // namespace
