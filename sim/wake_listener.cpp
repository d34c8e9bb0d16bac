/*
 * Receives UDP datagrams on a background thread and hands each one, with the sender's dotted IPv4
 * address, to the handler given at construction. start() opens and binds the socket, reads back
 * the port actually bound, then starts run(). stop() raises the atomic flag, joins the thread and
 * only then closes the socket, so the thread is never left polling a closed descriptor.
 * isMagicPacketFor is a separate static test the handler can apply to what it receives.
 */
#include "wake_listener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace zappit::sim {

WakeListener::WakeListener(QString address, quint16 port, Handler handler)
    : address_(std::move(address)), port_(port), handler_(std::move(handler)) {}

WakeListener::~WakeListener() {
    stop();
}

void WakeListener::start() {
    socket_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (socket_ < 0)
        throw std::runtime_error("cannot open the wake-up socket");
    const int on = 1;
    setsockopt(socket_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(port_);
    inet_pton(AF_INET, address_.toLatin1().constData(), &local.sin_addr);
    socklen_t length = sizeof local;
    if (::bind(socket_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        getsockname(socket_, reinterpret_cast<sockaddr*>(&local), &length) != 0) {
        ::close(socket_);
        socket_ = -1;
        throw std::runtime_error("cannot listen for wake-up packets on " + address_.toStdString() + ":" +
                                 std::to_string(port_));
    }
    // With port 0 the system picks a free port; getsockname above reads it back, so port() reports
    // the real one.
    port_ = ntohs(local.sin_port);
    // The thread starts only after the bind, because run() uses socket_ directly.
    thread_ = std::thread([this] { run(); });
}

void WakeListener::stop() {
    // run() checks this flag at each turn, so join waits about one 100 ms poll turn plus any
    // handler call still running.
    stopping_ = true;
    if (thread_.joinable())
        thread_.join();
    if (socket_ >= 0)
        ::close(socket_);
    socket_ = -1;
}

void WakeListener::run() {
    char buffer[2048];
    while (!stopping_) {
        pollfd watched{socket_, POLLIN, 0};
        // Short turns, so stop() is never kept waiting long.
        if (::poll(&watched, 1, 100) <= 0)
            continue;
        sockaddr_in from{};
        socklen_t length = sizeof from;
        const ssize_t size =
            ::recvfrom(socket_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &length);
        // A failed receive is dropped and the loop goes on to the next turn.
        if (size < 0)
            continue;
        char sender[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &from.sin_addr, sender, sizeof sender);
        // The handler runs on the listener's thread. A datagram longer than 2048 bytes arrives cut
        // to the buffer's size.
        handler_(QByteArray(buffer, int(size)), QString::fromLatin1(sender));
    }
}

bool WakeListener::isMagicPacketFor(const QByteArray& datagram, const QByteArray& mac) {
    if (mac.size() != 6)
        return false;
    // Six 0xff bytes plus sixteen copies of the six-byte MAC make 6 + 96 = 102 bytes. contains()
    // finds them at any offset, so bytes before them do not matter.
    QByteArray expected(6, char(0xff));
    for (int i = 0; i < 16; ++i)
        expected += mac;
    // Some senders put a header before the packet (the UDP payload of the ethertype 0x0842 form).
    return datagram.contains(expected);
}

} // namespace zappit::sim
