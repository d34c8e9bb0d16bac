#pragma once

#include "sim/request_log.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <vector>

namespace zappit::test {

// zappit-devicesim as a child process, for end-to-end tests of the program. Starts it with a random
// UDN, a free port, a log file and a time limit (unless the arguments name their own), waits for its
// "PORT n" line, and stops it when destroyed. Run inside scripts/netns-run.
class SimulatorProcess {
public:
    explicit SimulatorProcess(const QStringList& arguments = {}); // throws std::runtime_error
    ~SimulatorProcess();
    SimulatorProcess(const SimulatorProcess&) = delete;
    SimulatorProcess& operator=(const SimulatorProcess&) = delete;

    quint16 port() const { return port_; }
    QString udn() const { return udn_; }
    QString origin() const { return QString("http://127.0.0.1:%1").arg(port_); }
    QString logPath() const { return logPath_; }
    qint64 pid() const { return process_.processId(); }
    // The requests logged so far, read back from the log file.
    std::vector<sim::LoggedRequest> requests() const;
    // HTTP requests only, without the SSDP searches of tests running beside this one.
    std::vector<sim::LoggedRequest> httpRequests() const;
    // Waits until `count` HTTP requests reached `path`, at most `timeout`; returns what arrived.
    std::vector<sim::LoggedRequest>
    waitForRequests(const QString& path, size_t count = 1,
                    std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
    // SIGTERM, then waits (bounded); returns the exit code, or -1 when it had to be killed.
    int stop();

    static QString executable();

private:
    QTemporaryDir dir_;
    QProcess process_;
    quint16 port_ = 0;
    QString udn_;
    QString logPath_;
};

} // namespace zappit::test
