/*
 * Runs a background thread that answers SSDP searches. The constructor opens a UDP socket on port
 * 1900, joins the multicast group on the loopback interface, and starts the thread. The destructor
 * sets stop_, joins the thread and only then closes the socket, so the thread never polls a closed
 * descriptor. answerSearches keeps only M-SEARCH datagrams and hands each reply to answer, which
 * sends a 200 response straight back to the sender.
 */
#include "fake_ssdp_responder.h"

#include <QByteArray>

#include <chrono>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

FakeSsdpResponder::FakeSsdpResponder(const QString& udn, const QString& location, int count)
    : udn_(udn.toStdString()), location_(location.toStdString()), count_(count) {
    socket_ = ::socket(AF_INET, SOCK_DGRAM, 0);
    // Both reuse options let the bind to port 1900 succeed while another socket already holds that
    // port.
    const int on = 1;
    ::setsockopt(socket_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    ::setsockopt(socket_, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on);
    sockaddr_in any{};
    any.sin_family = AF_INET;
    any.sin_port = htons(1900);
    any.sin_addr.s_addr = htonl(INADDR_ANY);
    // ready_ is true only if both the bind and the group join succeed. The thread starts either
    // way, but its loop exits at once when ready_ is false.
    ready_ = ::bind(socket_, reinterpret_cast<sockaddr*>(&any), sizeof any) == 0;
    ip_mreq group{};
    group.imr_multiaddr.s_addr = inet_addr("239.255.255.250");
    group.imr_interface.s_addr = htonl(INADDR_LOOPBACK);
    ready_ = ready_ && ::setsockopt(socket_, IPPROTO_IP, IP_ADD_MEMBERSHIP, &group, sizeof group) == 0;
    thread_ = std::thread([this] { answerSearches(); });
}

FakeSsdpResponder::~FakeSsdpResponder() {
    stop_ = true;
    thread_.join();
    ::close(socket_);
}

void FakeSsdpResponder::answerSearches() {
    const QByteArray byType = "\r\nst: upnp:rootdevice";
    const QByteArray byUdn = "\r\nst: " + QByteArray::fromStdString(udn_).toLower();
    // The loop gives up after 60 seconds even if never stopped. It polls in 100 ms steps, so stop_
    // is noticed within about that long.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!stop_ && ready_ && std::chrono::steady_clock::now() < end) {
        pollfd in{socket_, POLLIN, 0};
        if (::poll(&in, 1, 100) <= 0)
            continue;
        char buffer[2048];
        sockaddr_in from{};
        socklen_t length = sizeof from;
        const ssize_t got =
            ::recvfrom(socket_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &length);
        if (got <= 0)
            continue;
        // The message and the UDN pattern are both lower-cased, so matching ignores case. A
        // pattern counts only as a whole CRLF-delimited line, so an ST value that merely begins
        // with it does not match.
        const QByteArray message = QByteArray(buffer, int(got)).toLower();
        if (!message.startsWith("m-search"))
            continue;
        const bool rootSearch = message.contains(byType + "\r\n");
        // In flood mode, a root-device search with count 3 gets three replies. Their USNs end in
        // -0, -1 and -2 before ::upnp:rootdevice, and their locations end in ?0, ?1 and ?2.
        if (count_ > 1 && rootSearch) {
            for (int i = 0; i < count_ && !stop_; ++i) {
                const std::string udn = udn_ + "-" + std::to_string(i);
                answer("upnp:rootdevice", udn + "::upnp:rootdevice", location_ + "?" + std::to_string(i),
                       &from, length);
                // Paced, so the searcher's socket buffer takes in more than the first few hundred.
                if (i % 100 == 99)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            continue;
        }
        // Flood mode answers root-device searches only. Single mode answers either a root-device
        // search or a search naming exactly this UDN.
        if (count_ > 1 || (!rootSearch && !message.contains(byUdn + "\r\n")))
            continue;
        // A root search gets the type as ST and the UDN plus ::upnp:rootdevice as USN, while a UDN
        // search gets the UDN as both.
        answer(rootSearch ? "upnp:rootdevice" : udn_, rootSearch ? udn_ + "::upnp:rootdevice" : udn_,
               location_, &from, length);
    }
}

// to and length are the sender's address as filled in by recvfrom, so the reply goes by unicast to
// the socket that searched.
void FakeSsdpResponder::answer(const std::string& st, const std::string& usn, const std::string& location,
                               const void* to, unsigned length) {
    const std::string text =
        "HTTP/1.1 200 OK\r\nCACHE-CONTROL: max-age=1800\r\nEXT:\r\nLOCATION: " + location +
        "\r\nSERVER: Linux/2.6 UPnP/1.0 KDL-40CX520/1.7\r\nST: " + st + "\r\nUSN: " + usn + "\r\n\r\n";
    ::sendto(socket_, text.data(), text.size(), 0, static_cast<const sockaddr*>(to), length);
}
