#pragma once

#include "device_state.h"

#include <QByteArray>
#include <QFile>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

#include <mutex>
#include <vector>

namespace zappit::sim {

// One request as the device received it, with its answer's status and the device state after it.
struct LoggedRequest {
    QString method;
    QString path;  // decoded path
    QString query; // raw query, as it went over the wire
    QList<QPair<QString, QString>> headers;
    QByteArray body;
    qint64 timeMs = 0; // since the simulator started
    int status = 0;    // 0: not answered (dropped, never answered, or an SSDP search that matched nothing)
    DeviceState state;
    // Set when the device answered but did not carry the request out: "standby" (the screen is off),
    // "idle-drop" (the first IRCC code after a quiet spell).
    QString note;

    QString header(const QString& name) const; // case-insensitive; empty when absent
    // An SSDP search rather than an HTTP request: any search on the network reaches every device.
    bool isSearch() const { return method == QLatin1String(kSearchMethod); }
    static constexpr const char* kSearchMethod = "M-SEARCH";
    // A datagram on the Wake-on-LAN port: body is the datagram in hexadecimal, header "From" its sender,
    // status 200 when it was a magic packet for this device.
    bool isWake() const { return method == QLatin1String(kWakeMethod); }
    static constexpr const char* kWakeMethod = "WAKE";
    QJsonObject toJson() const;
    static LoggedRequest fromJson(const QJsonObject& json);
};

// Every request the device received, in memory and, when a path is given, as JSON lines in a file.
// Written from the server's threads, read from the test's.
class RequestLog {
public:
    explicit RequestLog(const QString& path = {});

    void append(const LoggedRequest& request);
    std::vector<LoggedRequest> entries() const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<LoggedRequest> entries_;
    QFile file_;
};

} // namespace zappit::sim
