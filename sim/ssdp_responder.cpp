/*
 * Makes a device discoverable over SSDP. start binds a shared UDP socket to port 1900, joins the
 * multicast group on one interface, announces every target as alive, then starts a thread that
 * polls the socket and an eventfd. Matching searches become pending replies with a due time, and
 * sendDue sends each one once its time has passed. stop writes to the eventfd to end the thread,
 * joins it, then announces byebye. The mutex guards the advertisement, which setServiceTypes may
 * change from another thread.
 */
#include "ssdp_responder.h"

#include <QRandomGenerator>

#include <arpa/inet.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace zappit::sim {

namespace {

constexpr quint16 kSsdpPort = 1900;
const char* const kSsdpGroup = "239.255.255.250";
// Searchers wait MX seconds at most; answering within a fraction of a second keeps tests quick while
// still spreading the answers of several devices as real ones do.
constexpr int kMaxReplyDelayMs = 200;

// Reads errno, so it must be called straight after the system call that failed.
[[noreturn]] void fail(const char* what) {
    throw std::runtime_error(std::string("SSDP: ") + what + ": " + std::strerror(errno));
}

in_addr addressOf(const QString& text) {
    in_addr a{};
    if (inet_pton(AF_INET, text.toLatin1().constData(), &a) != 1)
        throw std::runtime_error("SSDP: not an IPv4 address: " + text.toStdString());
    return a;
}

bool isLoopback(in_addr a) {
    return (ntohl(a.s_addr) >> 24) == 127;
}

QList<QPair<QString, QString>> parseHeaders(const QByteArray& datagram, QString* requestLine) {
    QList<QPair<QString, QString>> headers;
    const auto lines = datagram.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = QString::fromUtf8(lines[i]).trimmed();
        if (i == 0) {
            *requestLine = line;
            continue;
        }
        const auto colon = line.indexOf(':');
        if (colon > 0)
            headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    return headers;
}

QString valueOf(const QList<QPair<QString, QString>>& headers, const QString& name) {
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

} // namespace

SsdpResponder::SsdpResponder(SsdpAdvertisement ad, QString interfaceAddress, bool loopbackOnly,
                             std::function<void(const SsdpSearch&)> onSearch)
    : ad_(std::move(ad)), interfaceAddress_(std::move(interfaceAddress)), loopbackOnly_(loopbackOnly),
      onSearch_(std::move(onSearch)) {}

SsdpResponder::~SsdpResponder() {
    stop();
}

void SsdpResponder::start() {
    const in_addr iface = addressOf(interfaceAddress_);
    if (loopbackOnly_ && !isLoopback(iface))
        throw std::runtime_error("SSDP: refusing a non-loopback interface that was not asked for explicitly");
    socket_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (socket_ < 0)
        fail("socket");
    const int one = 1, zero = 0, ttl = 2;
    // Both reuse options must be set before bind so that several responders in one namespace can
    // bind port 1900 together.
    setsockopt(socket_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    setsockopt(socket_, SOL_SOCKET, SO_REUSEPORT, &one, sizeof one);
    // Only the group joined below, on the interface named, reaches this socket.
    setsockopt(socket_, IPPROTO_IP, IP_MULTICAST_ALL, &zero, sizeof zero);
    sockaddr_in any{};
    any.sin_family = AF_INET;
    any.sin_port = htons(kSsdpPort);
    any.sin_addr.s_addr = htonl(INADDR_ANY);
    // Bound to any address, since searches are addressed to the group and not to the interface's
    // own address.
    if (::bind(socket_, reinterpret_cast<sockaddr*>(&any), sizeof any) < 0)
        fail("bind 0.0.0.0:1900");
    ip_mreq membership{};
    membership.imr_multiaddr = addressOf(kSsdpGroup);
    membership.imr_interface = iface;
    if (setsockopt(socket_, IPPROTO_IP, IP_ADD_MEMBERSHIP, &membership, sizeof membership) < 0)
        fail("join 239.255.255.250 (is multicast on for this interface?)");
    if (setsockopt(socket_, IPPROTO_IP, IP_MULTICAST_IF, &iface, sizeof iface) < 0)
        fail("multicast interface");
    setsockopt(socket_, IPPROTO_IP, IP_MULTICAST_TTL, &ttl, sizeof ttl);
    // Loopback on, so searchers and other responders on the same host also receive the
    // announcements.
    setsockopt(socket_, IPPROTO_IP, IP_MULTICAST_LOOP, &one, sizeof one);
    wakeFd_ = eventfd(0, EFD_CLOEXEC);
    if (wakeFd_ < 0)
        fail("eventfd");
    // Alive notices go out from this thread before the run thread exists, while nothing else uses
    // the socket.
    sendNotifies(true);
    thread_ = std::thread([this] { run(); });
}

// Also closes whatever a failed start had opened. A second call only resets the descriptors,
// because the thread is no longer joinable and both descriptors are already -1.
void SsdpResponder::stop() {
    if (thread_.joinable()) {
        const quint64 one = 1;
        [[maybe_unused]] auto n = ::write(wakeFd_, &one, sizeof one);
        thread_.join();
        // Byebye is sent only if the thread had been started, and only after it has stopped using
        // the socket.
        sendNotifies(false);
    }
    if (wakeFd_ >= 0)
        ::close(wakeFd_);
    if (socket_ >= 0)
        ::close(socket_);
    wakeFd_ = socket_ = -1;
}

void SsdpResponder::setServiceTypes(const QStringList& types) {
    std::lock_guard lock(mutex_);
    ad_.serviceTypes = types;
}

void SsdpResponder::run() {
    for (;;) {
        int timeoutMs = -1;
        // With no pending replies, poll waits indefinitely. Otherwise it waits until the earliest
        // due time, rounded up so the loop does not wake just before it and spin, and floored at 0
        // for a time already past.
        if (!pending_.empty()) {
            const auto next = std::min_element(pending_.begin(), pending_.end(),
                                               [](const auto& a, const auto& b) { return a.due < b.due; });
            const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next->due - Clock::now());
            timeoutMs = int(std::max<qint64>(0, wait.count()));
        }
        pollfd fds[2] = {{socket_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        if (::poll(fds, 2, timeoutMs) < 0 && errno != EINTR)
            return;
        // The wake fd ends the loop at once; replies still pending are dropped unsent.
        if (fds[1].revents)
            return;
        if (fds[0].revents & POLLIN) {
            char buffer[4096];
            sockaddr_in from{};
            socklen_t fromLength = sizeof from;
            const auto n = ::recvfrom(socket_, buffer, sizeof buffer, MSG_DONTWAIT,
                                      reinterpret_cast<sockaddr*>(&from), &fromLength);
            if (n > 0)
                handleDatagram(QByteArray(buffer, n), from);
        }
        sendDue();
    }
}

void SsdpResponder::handleDatagram(const QByteArray& datagram, const sockaddr_in& sender) {
    // Under loopbackOnly_, a search from any other source gets no reply and is not reported to
    // onSearch_.
    if (loopbackOnly_ && !isLoopback(sender.sin_addr))
        return;
    QString requestLine;
    SsdpSearch search;
    search.headers = parseHeaders(datagram, &requestLine);
    // MAN must equal "ssdp:discover" with its quotes, compared case-sensitively. Anything else, a
    // NOTIFY included, is ignored without a callback.
    if (!requestLine.startsWith("M-SEARCH * ", Qt::CaseInsensitive) ||
        valueOf(search.headers, "MAN") != "\"ssdp:discover\"")
        return;
    char host[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &sender.sin_addr, host, sizeof host);
    search.sender = QString("%1:%2").arg(host).arg(ntohs(sender.sin_port));

    const QString st = valueOf(search.headers, "ST");
    const QStringList all = targets();
    // "ssdp:all" answers every target and an exact target answers just that one. Any other ST
    // answers nothing but is still reported, with answers 0.
    const QStringList matches = st == "ssdp:all" ? all : all.contains(st) ? QStringList{st} : QStringList{};
    bool mxOk = false;
    const int mx = valueOf(search.headers, "MX").toInt(&mxOk);
    // In 64 bits: any searcher may send an MX whose milliseconds do not fit an int.
    const int maxDelay = int(std::clamp<qint64>(mxOk ? qint64(mx) * 1000 : 1000, 0, kMaxReplyDelayMs));
    // bounded(maxDelay + 1) picks 0 to maxDelay inclusive; a fixed delay replaces it and is not
    // clamped. All replies to one search share this due time.
    const auto due =
        Clock::now() + (fixedReplyDelay_
                            ? *fixedReplyDelay_
                            : std::chrono::milliseconds(QRandomGenerator::global()->bounded(maxDelay + 1)));
    for (const auto& target : matches)
        pending_.push_back({due, reply(target), sender});
    search.answers = int(matches.size());
    if (onSearch_)
        onSearch_(search);
}

void SsdpResponder::sendDue() {
    const auto now = Clock::now();
    // stable_partition moves the replies that are due to the tail and keeps the rest in order. The
    // tail is sent, with send errors ignored, then erased.
    auto due =
        std::stable_partition(pending_.begin(), pending_.end(), [&](const auto& p) { return p.due > now; });
    for (auto it = due; it != pending_.end(); ++it)
        ::sendto(socket_, it->datagram.constData(), size_t(it->datagram.size()), 0,
                 reinterpret_cast<const sockaddr*>(&it->to), sizeof it->to);
    pending_.erase(due, pending_.end());
}

// The order is root device, UDN, device type, then each service type not already in the list.
QStringList SsdpResponder::targets() const {
    std::lock_guard lock(mutex_);
    QStringList all{"upnp:rootdevice", ad_.udn, ad_.deviceType};
    for (const auto& type : ad_.serviceTypes)
        if (!all.contains(type))
            all << type;
    return all;
}

QByteArray SsdpResponder::reply(const QString& st) const {
    std::lock_guard lock(mutex_);
    // The USN is the bare UDN when the target is the UDN, otherwise UDN::target, such as
    // "uuid:x::upnp:rootdevice".
    const QString usn = st == ad_.udn ? ad_.udn : ad_.udn + "::" + st;
    return QString("HTTP/1.1 200 OK\r\n"
                   "CACHE-CONTROL: max-age=1800\r\n"
                   "EXT: \r\n"
                   "LOCATION: %1\r\n"
                   "SERVER: %2\r\n"
                   "ST: %3\r\n"
                   "USN: %4\r\n"
                   "X-AV-Physical-Unit-Info: pa=\"%5\";\r\n"
                   "X-AV-Server-Info: av=5.0; cn=\"Sony Corporation\"; mn=\"%5\"; mv=\"1.7\";\r\n"
                   "\r\n")
        .arg(ad_.location, ad_.server, st, usn, ad_.friendlyName)
        .toUtf8();
}

// Reads ad_ without locking, so the caller must hold mutex_. Byebye messages carry no
// CACHE-CONTROL, LOCATION or SERVER.
QByteArray SsdpResponder::notify(const QString& nt, bool alive) const {
    const QString usn = nt == ad_.udn ? ad_.udn : ad_.udn + "::" + nt;
    QString message = QString("NOTIFY * HTTP/1.1\r\n"
                              "HOST: 239.255.255.250:1900\r\n"
                              "NT: %1\r\n"
                              "NTS: %2\r\n"
                              "USN: %3\r\n")
                          .arg(nt, alive ? "ssdp:alive" : "ssdp:byebye", usn);
    if (alive)
        message += QString("CACHE-CONTROL: max-age=1800\r\nLOCATION: %1\r\nSERVER: %2\r\n")
                       .arg(ad_.location, ad_.server);
    return (message + "\r\n").toUtf8();
}

void SsdpResponder::sendNotifies(bool alive) {
    if (socket_ < 0)
        return;
    sockaddr_in group{};
    group.sin_family = AF_INET;
    group.sin_port = htons(kSsdpPort);
    group.sin_addr = addressOf(kSsdpGroup);
    // targets() releases the lock before notify runs under a fresh one; the mutex is not
    // recursive, so holding it across both would deadlock.
    for (const auto& nt : targets()) {
        const QByteArray datagram = [&] {
            std::lock_guard lock(mutex_);
            return notify(nt, alive);
        }();
        ::sendto(socket_, datagram.constData(), size_t(datagram.size()), 0,
                 reinterpret_cast<sockaddr*>(&group), sizeof group);
    }
}

} // namespace zappit::sim
