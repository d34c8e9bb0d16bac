/*
 * Records each request in memory and, when the log was given a file path, also writes it to that
 * file as one compact JSON line, flushed at once. One mutex serialises append, entries and clear,
 * because the server's threads append while the test reads. toJson and fromJson turn a
 * LoggedRequest into and out of that line's object.
 */
#include "request_log.h"

#include <QJsonDocument>

#include <stdexcept>

namespace zappit::sim {

// Returns the first header whose name matches case-insensitively, so "content-type" finds
// "Content-Type"; later headers of the same name are never reached.
QString LoggedRequest::header(const QString& name) const {
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

QJsonObject LoggedRequest::toJson() const {
    QJsonObject headerObject;
    // A JSON object keeps one value per key, so when a header name repeats, the last value wins
    // and the earlier ones are lost.
    for (const auto& [key, value] : headers)
        headerObject[key] = value;
    QJsonObject object{
        {"time_ms", timeMs}, {"method", method},        {"path", path},
        {"query", query},    {"headers", headerObject}, {"body", QString::fromUtf8(body)},
        {"status", status},  {"state", state.toJson()},
    };
    if (!note.isEmpty())
        object["note"] = note;
    return object;
}

LoggedRequest LoggedRequest::fromJson(const QJsonObject& json) {
    LoggedRequest r;
    r.timeMs = json["time_ms"].toInteger();
    r.method = json["method"].toString();
    r.path = json["path"].toString();
    r.query = json["query"].toString();
    const QJsonObject headerObject = json["headers"].toObject();
    // Headers come back in the object's key order, not the order they had on the wire.
    for (auto it = headerObject.begin(); it != headerObject.end(); ++it)
        r.headers.append({it.key(), it.value().toString()});
    r.body = json["body"].toString().toUtf8();
    r.status = json["status"].toInt();
    r.state = DeviceState::fromJson(json["state"].toObject());
    r.note = json["note"].toString();
    return r;
}

RequestLog::RequestLog(const QString& path) : file_(path) {
    // An empty path leaves the file closed, and append then keeps entries in memory only.
    if (!path.isEmpty() && !file_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        throw std::runtime_error("cannot write the log file " + path.toStdString() + ": " +
                                 file_.errorString().toStdString());
}

void RequestLog::append(const LoggedRequest& request) {
    std::lock_guard lock(mutex_);
    entries_.push_back(request);
    if (file_.isOpen()) {
        file_.write(QJsonDocument(request.toJson()).toJson(QJsonDocument::Compact) + '\n');
        file_.flush();
    }
}

std::vector<LoggedRequest> RequestLog::entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

// Only the in-memory list is emptied; lines already written to the file stay.
void RequestLog::clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

} // namespace zappit::sim
