#pragma once

#include <QByteArray>

namespace zappit::sim {

// What the device answers to one HTTP request.
struct HttpAnswer {
    HttpAnswer() = default;
    HttpAnswer(int status, QByteArray body, QByteArray contentType = "text/xml; charset=\"utf-8\"",
               bool dropConnection = false)
        : status(status), body(std::move(body)), contentType(std::move(contentType)),
          dropConnection(dropConnection) {}

    int status = 200;
    QByteArray body;
    QByteArray contentType = "text/xml; charset=\"utf-8\"";
    bool dropConnection = false; // send the headers, then close before the body
    QByteArray setCookie;        // a Set-Cookie header, when not empty

    static HttpAnswer xml(const QByteArray& body) { return {200, body}; }
    static HttpAnswer empty(int status) { return {status, {}, {}}; }
};

} // namespace zappit::sim
