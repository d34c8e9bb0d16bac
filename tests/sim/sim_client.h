#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

#include <chrono>
#include <vector>

namespace zappit::test {

// An HTTP answer as a client sees it; answered is false when none came (refused, dropped, timed out).
struct SimReply {
    bool answered = false;
    int status = 0;
    QByteArray body;
    QByteArray setCookie; // the Set-Cookie header, empty when none
};

using SimHeaders = QList<QPair<QString, QString>>;

SimReply httpGet(const QString& url, const SimHeaders& headers = {},
                 std::chrono::milliseconds timeout = std::chrono::seconds(3));
SimReply httpPost(const QString& url, const QByteArray& body, const SimHeaders& headers,
                  std::chrono::milliseconds timeout = std::chrono::seconds(3));

// Sends one M-SEARCH to 239.255.255.250:1900 over loopback and collects the answers' headers
// (upper-case names) for waitMs. mx is sent as it stands, so a test can send one no searcher should.
std::vector<QMap<QString, QString>> mSearch(const QString& st, int waitMs = 450, const QByteArray& mx = "1");
// The answers of the device with this UDN only: other tests' devices may answer the same search.
std::vector<QMap<QString, QString>> mSearchAnswersFrom(const QString& udn, const QString& st);

QByteArray readFile(const QString& path);

} // namespace zappit::test
