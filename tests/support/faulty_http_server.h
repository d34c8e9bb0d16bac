#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace zappit::test {

// An HTTP server on loopback that answers every GET the way a broken or hostile device would. The
// bytes are made as they are sent, so a huge answer costs this side no memory; every answer ends when
// the client goes away, at the server's end, or after a minute.
class FaultyHttpServer {
public:
    enum class Fault {
        // The whole answer, correct, after the delay.
        Slow,
        // The answer one byte every 500 ms.
        Drip,
        // A body of hugeBytes behind a Content-Length announcing it.
        HugeAnnounced,
        // A body of hugeBytes in chunks of 64 KB.
        HugeChunked,
        // A body of hugeBytes with neither length nor chunks, ended by closing the connection.
        HugeUnannounced,
        // Half the answer, then a reset.
        ResetMidway,
        // 10 MB of header lines before the answer.
        HugeHeaders,
        // The body as it stands under Content-Encoding: contentEncoding, behind a Content-Length.
        EncodedAnnounced,
        // The same in chunks of 64 KB.
        EncodedChunked,
    };

    FaultyHttpServer(Fault fault, QByteArray body, qint64 hugeBytes = 0,
                     std::chrono::milliseconds delay = std::chrono::milliseconds(0),
                     QByteArray contentEncoding = {});
    ~FaultyHttpServer();
    FaultyHttpServer(const FaultyHttpServer&) = delete;
    FaultyHttpServer& operator=(const FaultyHttpServer&) = delete;

    bool ready() const { return port_ > 0; }
    QString url(const char* path) const;
    // Bytes written to every client so far: what a client read, give or take the socket buffers.
    qint64 bytesSent() const { return sent_; }
    // The head of the last request read, up to its blank line.
    QByteArray lastRequest() const;

private:
    void acceptLoop();
    void answer(int client);
    void sendEncoded(int client, bool chunked);
    bool send(int client, const char* data, size_t size);
    bool sendFiller(int client, qint64 size);
    bool alive() const;

    Fault fault_;
    QByteArray body_;
    qint64 hugeBytes_;
    std::chrono::milliseconds delay_;
    QByteArray contentEncoding_;
    std::chrono::steady_clock::time_point end_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_ = false;
    std::atomic<qint64> sent_ = 0;
    mutable std::mutex mutex_;
    std::vector<std::thread> clients_;
    QByteArray lastRequest_;
    std::thread acceptor_;
};

} // namespace zappit::test
