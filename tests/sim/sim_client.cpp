/*
 * Gives the tests a small HTTP and SSDP client for talking to simulators. httpGet and httpPost
 * split a URL into origin and target, then build a fresh httplib client for each call. Each client
 * uses one timeout for connect, read and write, with URL encoding off. The result becomes a
 * SimReply whose answered flag is false when no response came. mSearch sends one M-SEARCH to the
 * multicast group through loopback and gathers every reply within the wait; mSearchAnswersFrom
 * keeps one UDN's replies, and readFile loads a whole file or throws.
 */
#include "sim_client.h"

#include <httplib.h>

#include <QFile>

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace zappit::test {

namespace {

// "http://host:port/path?query" -> ("http://host:port", "/path?query")
QPair<std::string, std::string> split(const QString& url) {
    const auto slash = url.indexOf('/', url.indexOf("//") + 2);
    return {url.left(slash).toStdString(), slash < 0 ? "/" : url.mid(slash).toStdString()};
}

httplib::Headers toHttplib(const SimHeaders& headers) {
    httplib::Headers out;
    for (const auto& [key, value] : headers)
        out.emplace(key.toStdString(), value.toStdString());
    return out;
}

// A missing result (refused, dropped or timed out) maps to the default SimReply: answered false
// and status 0.
SimReply reply(const httplib::Result& result) {
    if (!result)
        return {};
    return {true, result->status, QByteArray::fromStdString(result->body),
            QByteArray::fromStdString(result->get_header_value("Set-Cookie"))};
}

void limit(httplib::Client& client, std::chrono::milliseconds timeout) {
    client.set_connection_timeout(timeout);
    client.set_read_timeout(timeout);
    client.set_write_timeout(timeout);
    // The tests choose the exact bytes of every URL, encoding included.
    client.set_url_encode(false);
}

} // namespace

SimReply httpGet(const QString& url, const SimHeaders& headers, std::chrono::milliseconds timeout) {
    const auto [origin, target] = split(url);
    httplib::Client client(origin);
    limit(client, timeout);
    return reply(client.Get(target, toHttplib(headers)));
}

SimReply httpPost(const QString& url, const QByteArray& body, const SimHeaders& headers,
                  std::chrono::milliseconds timeout) {
    const auto [origin, target] = split(url);
    httplib::Client client(origin);
    limit(client, timeout);
    // httplib's Post takes the content type apart from the headers. So a Content-Type header,
    // matched without regard to case, is taken out and replaces this default; the last one given
    // wins.
    QString contentType = "text/xml; charset=utf-8";
    SimHeaders rest;
    for (const auto& h : headers)
        if (h.first.compare("Content-Type", Qt::CaseInsensitive) == 0)
            contentType = h.second;
        else
            rest << h;
    return reply(client.Post(target, toHttplib(rest), body.toStdString(), contentType.toStdString()));
}

std::vector<QMap<QString, QString>> mSearch(const QString& st, int waitMs, const QByteArray& mx) {
    const int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        throw std::runtime_error("socket");
    in_addr loopback{};
    inet_pton(AF_INET, "127.0.0.1", &loopback);
    // The search leaves through the loopback interface, so it reaches simulators on this host.
    setsockopt(s, IPPROTO_IP, IP_MULTICAST_IF, &loopback, sizeof loopback);
    sockaddr_in group{};
    group.sin_family = AF_INET;
    group.sin_port = htons(1900);
    inet_pton(AF_INET, "239.255.255.250", &group.sin_addr);
    const QByteArray request =
        "M-SEARCH * HTTP/1.1\r\nHOST: 239.255.255.250:1900\r\nMAN: \"ssdp:discover\"\r\n"
        "MX: " +
        mx + "\r\nST: " + st.toUtf8() + "\r\n\r\n";
    ::sendto(s, request.constData(), size_t(request.size()), 0, reinterpret_cast<sockaddr*>(&group),
             sizeof group);

    std::vector<QMap<QString, QString>> answers;
    // Each poll waits only for the time left, so the search lasts at most waitMs. It also ends on
    // a poll timeout or error, or a failed recv.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now())
                .count();
        pollfd fd{s, POLLIN, 0};
        if (left <= 0 || ::poll(&fd, 1, int(left)) <= 0)
            break;
        char buffer[4096];
        // A reply longer than the buffer is cut at 4096 bytes.
        const auto n = ::recv(s, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        QMap<QString, QString> headers;
        const auto lines = QByteArray(buffer, n).split('\n');
        // The first line becomes STATUS. The other lines split at the first colon into a trimmed,
        // upper-cased name and a trimmed value, which also drops each CR. Lines without a colon or
        // starting with one are skipped, and a repeated name keeps its last value.
        headers["STATUS"] = QString::fromUtf8(lines.value(0)).trimmed();
        for (const auto& line : lines.mid(1)) {
            const auto colon = line.indexOf(':');
            if (colon > 0)
                headers[QString::fromUtf8(line.left(colon)).trimmed().toUpper()] =
                    QString::fromUtf8(line.mid(colon + 1)).trimmed();
        }
        answers.push_back(headers);
    }
    ::close(s);
    return answers;
}

std::vector<QMap<QString, QString>> mSearchAnswersFrom(const QString& udn, const QString& st) {
    std::vector<QMap<QString, QString>> mine;
    for (const auto& answer : mSearch(st))
        if (answer["USN"].startsWith(udn))
            mine.push_back(answer);
    return mine;
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return file.readAll();
}

} // namespace zappit::test
