/*
 * Runs the simulator executable as a child process and deals with it only through its first line
 * on stdout and a request log of one JSON object per line. Unless the caller's arguments name
 * them, the constructor adds a random --udn, a --log file inside a temporary folder and
 * --max-seconds 600, then starts the child and reads the port from a line beginning "PORT ".
 * stop() ends the child, and the destructor calls it again, which then returns at once. The
 * request accessors reread the whole log file on each call.
 */
#include "sim_process.h"

#include "sim_device.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonDocument>
#include <QUuid>

#include <stdexcept>
#include <thread>

namespace zappit::test {

namespace {

// Used by two waits in turn (start, then the port line), so startup may take up to twice this;
// kStopMs likewise bounds the wait after terminate and the wait after kill.
constexpr int kStartMs = 10000;
constexpr int kStopMs = 5000;

// Yields the argument that follows option, or an empty string when option is missing or comes
// last; for {"--udn"} it is empty, and the constructor then appends a second --udn with its own
// value.
QString valueAfter(const QStringList& arguments, const QString& option) {
    const auto i = arguments.indexOf(option);
    return i >= 0 && i + 1 < arguments.size() ? arguments[i + 1] : QString();
}

} // namespace

QString SimulatorProcess::executable() {
    return QStringLiteral(ZAPPIT_DEVICESIM_PATH);
}

SimulatorProcess::SimulatorProcess(const QStringList& arguments) {
    if (!SimulatedDevice::insidePrivateNetwork())
        throw std::runtime_error(
            "the simulator must run inside a private network namespace: scripts/netns-run");
    QStringList args = arguments;
    udn_ = valueAfter(args, "--udn");
    if (udn_.isEmpty()) {
        udn_ = "uuid:" + QUuid::createUuid().toString(QUuid::WithoutBraces);
        args << "--udn" << udn_;
    }
    logPath_ = valueAfter(args, "--log");
    if (logPath_.isEmpty()) {
        logPath_ = dir_.filePath("requests.jsonl");
        args << "--log" << logPath_;
    }
    // Only the option name is checked, so a value the caller gave is kept as it is.
    if (!args.contains("--max-seconds"))
        args << "--max-seconds"
             << "600";
    // Only stdout is read here; the child's stderr goes straight to the test's own stderr.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(executable(), args);
    if (!process_.waitForStarted(kStartMs))
        throw std::runtime_error("cannot start " + executable().toStdString());
    const QDeadlineTimer deadline(kStartMs);
    // Waits again after each partial read, until a whole line is buffered, the child exits or the
    // deadline passes.
    while (!process_.canReadLine() && process_.state() == QProcess::Running && !deadline.hasExpired())
        process_.waitForReadyRead(int(deadline.remainingTime()));
    const QByteArray line = process_.readLine().trimmed();
    // An object whose constructor throws is never destroyed, so the child has to be stopped here
    // by hand.
    if (!line.startsWith("PORT ")) {
        stop();
        throw std::runtime_error("zappit-devicesim did not report its port");
    }
    // "PORT 40123" gives 40123; text that is not a number gives 0.
    port_ = quint16(line.mid(5).toUInt());
}

SimulatorProcess::~SimulatorProcess() {
    stop();
}

// A second call finds the child already stopped and reports the same code; a crash or a kill
// counts as -1.
int SimulatorProcess::stop() {
    if (process_.state() == QProcess::NotRunning)
        return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
    process_.terminate();
    if (!process_.waitForFinished(kStopMs)) {
        process_.kill();
        process_.waitForFinished(kStopMs);
        return -1;
    }
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
}

// Each pass rereads the log; a last line that the child has only half written fails to parse, is
// skipped, and is counted on a later pass.
std::vector<sim::LoggedRequest> SimulatorProcess::waitForRequests(const QString& path, size_t count,
                                                                  std::chrono::milliseconds timeout) const {
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        std::vector<sim::LoggedRequest> found;
        for (auto& request : requests())
            if (!request.isSearch() && request.path == path)
                found.push_back(std::move(request));
        if (found.size() >= count || std::chrono::steady_clock::now() >= end)
            return found;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

std::vector<sim::LoggedRequest> SimulatorProcess::httpRequests() const {
    std::vector<sim::LoggedRequest> result;
    for (auto& request : requests())
        if (!request.isSearch())
            result.push_back(std::move(request));
    return result;
}

// No log file yet means an empty list rather than an error, and a line that does not parse to a
// JSON object is skipped.
std::vector<sim::LoggedRequest> SimulatorProcess::requests() const {
    std::vector<sim::LoggedRequest> entries;
    QFile file(logPath_);
    if (!file.open(QIODevice::ReadOnly))
        return entries;
    while (!file.atEnd()) {
        const auto json = QJsonDocument::fromJson(file.readLine());
        if (json.isObject())
            entries.push_back(sim::LoggedRequest::fromJson(json.object()));
    }
    return entries;
}

} // namespace zappit::test
