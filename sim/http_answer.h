#pragma once

#include <QByteArray>

namespace zappit::sim {

// What the device answers to one HTTP request.
struct HttpAnswer {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "text/xml; charset=\"utf-8\"";
    bool dropConnection = false; // send the headers, then close before the body

    static HttpAnswer xml(const QByteArray& body) { return {200, body}; }
    static HttpAnswer empty(int status) { return {status, {}, {}}; }
};

} // namespace zappit::sim
