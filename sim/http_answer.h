#pragma once

#include <QByteArray>
#include <QString>

namespace zappit::sim {

// What the device answers to one HTTP request.
struct HttpAnswer {
    HttpAnswer() = default;
    HttpAnswer(int answerStatus, QByteArray answerBody,
               QByteArray answerContentType = "text/xml; charset=\"utf-8\"", bool dropBeforeBody = false)
        : status(answerStatus), body(std::move(answerBody)), contentType(std::move(answerContentType)),
          dropConnection(dropBeforeBody) {}

    int status = 200;
    QByteArray body;
    QByteArray contentType = "text/xml; charset=\"utf-8\"";
    bool dropConnection = false; // send the headers, then close before the body
    QByteArray setCookie;        // a Set-Cookie header, when not empty
    QString note;                // logged with the request: what the device did not carry out, and why

    static HttpAnswer xml(const QByteArray& body) { return {200, body}; }
    static HttpAnswer empty(int status) { return {status, {}, {}}; }
};

} // namespace zappit::sim
