/*
 * A loopback HTTP server for tests that answers every connection with one chosen misbehaviour: a
 * delay, one byte at a time, oversized or endless bodies, a reset, huge headers, or an encoded
 * body. The constructor binds a free port and starts an accept thread. Each accepted connection
 * gets its own thread, which reads the request head, stores it for lastRequest and answers
 * according to fault_. Every wait and send loop checks alive(), which turns false once the
 * destructor sets stop_ or 60 seconds have passed, so no thread runs forever.
 */
#include "support/faulty_http_server.h"

#include <algorithm>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zappit::test {

namespace {

// Counts every connection accepted over the server's life, because client threads are joined only
// in the destructor. Connections beyond this are closed at once.
constexpr size_t kMaxClients = 32;
// About 10 MiB of padding header lines.
constexpr qint64 kHugeHeaderBytes = 10 * 1024 * 1024;

// Reads the request up to its blank line; what it asks for does not change the answer.
bool readRequest(int client, std::chrono::steady_clock::time_point end, QByteArray& request) {
    // Reading stops at the blank line, at 64 KiB, or at the deadline. The 100 ms poll keeps the
    // deadline checked even while the client sends nothing.
    char buffer[4096];
    while (!request.contains("\r\n\r\n") && request.size() < 65536 &&
           std::chrono::steady_clock::now() < end) {
        pollfd in{client, POLLIN, 0};
        if (::poll(&in, 1, 100) <= 0)
            continue;
        const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
        // The peer closed the connection or recv failed before a full head arrived.
        if (got <= 0)
            return false;
        request.append(buffer, got);
    }
    // A request that grows past 64 KiB without a blank line counts as a failure.
    return request.contains("\r\n\r\n");
}

} // namespace

FaultyHttpServer::FaultyHttpServer(Fault fault, QByteArray body, qint64 hugeBytes,
                                   std::chrono::milliseconds delay, QByteArray contentEncoding)
    : fault_(fault), body_(std::move(body)), hugeBytes_(hugeBytes), delay_(delay),
      contentEncoding_(std::move(contentEncoding)),
      end_(std::chrono::steady_clock::now() + std::chrono::seconds(60)) {
    // If any step of binding, listening or naming fails, port_ keeps its initial value. The accept
    // loop then runs only while port_ is above 0.
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::listen(listener_, 16) == 0 &&
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port_ = ntohs(address.sin_port);
    // Started last, once port_ is known, because the loop reads it.
    acceptor_ = std::thread([this] { acceptLoop(); });
}

// stop_ makes every loop exit within about one 100 ms poll. The acceptor is joined first so that
// clients_ no longer grows while its threads are joined.
FaultyHttpServer::~FaultyHttpServer() {
    stop_ = true;
    acceptor_.join();
    for (std::thread& client : clients_)
        client.join();
    ::close(listener_);
}

QString FaultyHttpServer::url(const char* path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(QString::fromLatin1(path));
}

QByteArray FaultyHttpServer::lastRequest() const {
    // Client threads write lastRequest_ under the same mutex.
    std::lock_guard lock(mutex_);
    return lastRequest_;
}

bool FaultyHttpServer::alive() const {
    return !stop_ && std::chrono::steady_clock::now() < end_;
}

void FaultyHttpServer::acceptLoop() {
    while (alive() && port_ > 0) {
        pollfd in{listener_, POLLIN, 0};
        if (::poll(&in, 1, 100) <= 0)
            continue;
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        // The lock guards clients_ and is the same mutex that protects lastRequest_.
        std::lock_guard lock(mutex_);
        if (clients_.size() >= kMaxClients) {
            ::close(client);
            continue;
        }
        // The connection is closed by the thread that answers it, after whatever answer the fault
        // gives.
        clients_.emplace_back([this, client] {
            answer(client);
            ::close(client);
        });
    }
}

// Keeps sending until everything is written, handling partial writes. It returns false if the peer
// fails or the server stops first. MSG_NOSIGNAL turns a closed peer into an error instead of
// SIGPIPE.
bool FaultyHttpServer::send(int client, const char* data, size_t size) {
    while (size > 0 && alive()) {
        pollfd out{client, POLLOUT, 0};
        if (::poll(&out, 1, 100) <= 0)
            continue;
        const ssize_t wrote = ::send(client, data, size, MSG_NOSIGNAL);
        if (wrote <= 0)
            return false;
        // sent_ adds up the bytes written to all clients together.
        sent_ += wrote;
        data += wrote;
        size -= size_t(wrote);
    }
    return size == 0;
}

// Spaces: inside the document they are only more of its whitespace.
bool FaultyHttpServer::sendFiller(int client, qint64 size) {
    // Sent in 64 KiB pieces: 150 KiB goes out as 64, 64 and 22 KiB.
    static const QByteArray block(64 * 1024, ' ');
    for (qint64 left = size; left > 0;) {
        const qint64 part = std::min<qint64>(left, block.size());
        if (!send(client, block.constData(), size_t(part)))
            return false;
        left -= part;
    }
    return true;
}

// body_ goes out unchanged, labelled with contentEncoding_. It is sent either with a
// Content-Length or as 64 KiB chunks that end with a zero-size chunk.
void FaultyHttpServer::sendEncoded(int client, bool chunked) {
    const QByteArray head =
        "HTTP/1.1 200 OK\r\nContent-Type: text/xml; charset=\"utf-8\"\r\nContent-Encoding: " +
        contentEncoding_ + "\r\nConnection: close\r\n" +
        (chunked ? QByteArray("Transfer-Encoding: chunked\r\n\r\n")
                 : "Content-Length: " + QByteArray::number(body_.size()) + "\r\n\r\n");
    if (!send(client, head.constData(), size_t(head.size())))
        return;
    if (!chunked) {
        send(client, body_.constData(), size_t(body_.size()));
        return;
    }
    constexpr qsizetype kChunk = 64 * 1024;
    for (qsizetype at = 0; at < body_.size() && alive(); at += kChunk) {
        const qsizetype size = std::min(kChunk, body_.size() - at);
        // Chunk sizes are hexadecimal: 65536 bytes is written as 10000.
        const QByteArray chunkHead = QByteArray::number(size, 16) + "\r\n";
        if (!send(client, chunkHead.constData(), size_t(chunkHead.size())) ||
            !send(client, body_.constData() + at, size_t(size)) || !send(client, "\r\n", 2))
            return;
    }
    send(client, "0\r\n\r\n", 5);
}

void FaultyHttpServer::answer(int client) {
    QByteArray request;
    if (!readRequest(client, end_, request))
        return;
    {
        std::lock_guard lock(mutex_);
        // readRequest has already found the blank line, so this keeps the whole head including it.
        lastRequest_ = request.left(request.indexOf("\r\n\r\n") + 4);
    }
    const QByteArray type = "HTTP/1.1 200 OK\r\nContent-Type: text/xml; charset=\"utf-8\"\r\n";
    const QByteArray whole = type + "Content-Length: " + QByteArray::number(body_.size()) +
                             "\r\nConnection: close\r\n\r\n" + body_;
    switch (fault_) {
    case Fault::Slow:
        // Waits the delay in 10 ms steps, ending early if the server stops.
        for (auto until = std::chrono::steady_clock::now() + delay_;
             alive() && std::chrono::steady_clock::now() < until;)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        send(client, whole.constData(), size_t(whole.size()));
        return;
    case Fault::Drip:
        // Sends one byte every 500 ms, so a 120-byte response takes about a minute, which is cut
        // off by the server's 60 s lifetime.
        for (qsizetype i = 0; i < whole.size() && send(client, whole.constData() + i, 1); ++i) {
            for (int tick = 0; tick < 50 && alive(); ++tick)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return;
    case Fault::HugeAnnounced: {
        // The length announced includes the filler, and all of it is really sent after the body.
        const QByteArray head =
            type + "Content-Length: " + QByteArray::number(body_.size() + hugeBytes_) + "\r\n\r\n";
        if (send(client, head.constData(), size_t(head.size())) &&
            send(client, body_.constData(), size_t(body_.size())))
            sendFiller(client, hugeBytes_);
        return;
    }
    case Fault::HugeChunked: {
        const QByteArray head = type + "Transfer-Encoding: chunked\r\n\r\n" +
                                QByteArray::number(body_.size(), 16) + "\r\n" + body_ + "\r\n";
        if (!send(client, head.constData(), size_t(head.size())))
            return;
        const QByteArray chunkHead = QByteArray::number(64 * 1024, 16) + "\r\n";
        // Filler goes in whole 64 KiB chunks, rounding up: a hugeBytes of 100 KiB sends two
        // chunks, 128 KiB in all.
        for (qint64 left = hugeBytes_; left > 0 && alive(); left -= 64 * 1024) {
            if (!send(client, chunkHead.constData(), size_t(chunkHead.size())) ||
                !sendFiller(client, 64 * 1024) || !send(client, "\r\n", 2))
                return;
        }
        send(client, "0\r\n\r\n", 5);
        return;
    }
    case Fault::HugeUnannounced: {
        // There is no length and no chunking, so only the closed connection marks the end of the
        // body.
        const QByteArray head = type + "Connection: close\r\n\r\n" + body_;
        if (send(client, head.constData(), size_t(head.size())))
            sendFiller(client, hugeBytes_);
        return;
    }
    case Fault::ResetMidway: {
        // Half of the complete response is sent, cutting it off in the middle.
        if (!send(client, whole.constData(), size_t(whole.size() / 2)))
            return;
        // A zero linger turns the close into a reset.
        const linger reset{1, 0};
        ::setsockopt(client, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
        return;
    }
    case Fault::HugeHeaders: {
        if (!send(client, type.constData(), size_t(type.size())))
            return;
        // Each line is 11 + 1000 + 2 = 1013 bytes, so about 10,352 lines reach 10 MiB.
        const QByteArray line = "X-Padding: " + QByteArray(1000, 'p') + "\r\n";
        for (qint64 written = 0; written < kHugeHeaderBytes; written += line.size()) {
            if (!send(client, line.constData(), size_t(line.size())))
                return;
        }
        // After the padding, the remaining normal headers and the body follow, so the response is
        // still complete.
        const QByteArray rest = whole.mid(whole.indexOf("Content-Length"));
        send(client, rest.constData(), size_t(rest.size()));
        return;
    }
    case Fault::EncodedAnnounced:
        // The encoded body sent in one piece with its length.
        sendEncoded(client, false);
        return;
    case Fault::EncodedChunked:
        // The same encoded body sent in chunks.
        sendEncoded(client, true);
        return;
    }
}

} // namespace zappit::test
