/*
 * Exercises the UPnP device finder and the services it returns against devices run on loopback.
 * UpnpTestDevice describes itself and answers IRCC actions; DescriptionlessDevice answers searches
 * but stalls its description. Timed calls check the bounds set by UpnpNetwork::kSearchWindow,
 * kDescriptionWait and GupnpService::kActionDeadline. A search by type waits out the window, a
 * search by UDN returns once its device is described, and hung or absent devices cost a bounded
 * wait. Fresh UDNs let each test pick out its own devices among others on the same network.
 */
#include "platform/gupnp_service.h"
#include "platform/upnp_network.h"
#include "platform/upnp.h"

#include "upnp_test_device.h"

#include <QUuid>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace std::chrono_literals;
using zappit::UpnpNetwork;

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kIrccId = "urn:schemas-sony-com:serviceId:IRCC";

// Searches stay on loopback even when the test binary is started by hand outside a private namespace.
class LoopbackOnly : public ::testing::Environment {
public:
    void SetUp() override { qputenv("ZAPPIT_UPNP_INTERFACE", "lo"); }
};
// Registering at namespace scope has gtest call SetUp before any test in this binary. The variable
// exists only so the registration runs during static initialization.
const auto* const loopbackOnly = ::testing::AddGlobalTestEnvironment(new LoopbackOnly);

// Other tests may run devices in the same namespace, so each device here has a UDN of its own.
QString freshUdn() {
    // WithoutBraces gives the bare UUID text, so the result has the "uuid:" form in which the
    // finder reports UDNs.
    return QStringLiteral("uuid:") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Calls fn once and stores its duration on the steady clock in *elapsed. It returns fn's result,
// so a caller can check both what was found and how long it took.
template <typename F> auto timed(F&& fn, Clock::duration* elapsed) {
    const auto start = Clock::now();
    auto result = fn();
    *elapsed = Clock::now() - start;
    return result;
}

// Expects the action to fail and returns the caught UpnpError, with *elapsed set to the time until
// the throw. If the action succeeds, the test is marked failed, an error with code -1 and text
// "none" is returned, and *elapsed is not touched.
zappit::UpnpError invokeError(zappit::IUpnpService& service, const QString& code, Clock::duration* elapsed) {
    const auto start = Clock::now();
    try {
        service.invokeAction("X_SendIRCC", {{"IRCCCode", code}});
    } catch (const zappit::UpnpError& e) {
        *elapsed = Clock::now() - start;
        return e;
    }
    ADD_FAILURE() << "X_SendIRCC with " << code.toStdString() << " succeeded";
    return zappit::UpnpError(-1, "none");
}

// Answers SSDP searches for root devices on loopback, but its description server accepts connections
// and never says a word: a device that hangs half-way through starting up.
class DescriptionlessDevice {
public:
    explicit DescriptionlessDevice(const QString& udn) : udn_(udn.toStdString()) {
        // The HTTP socket binds port 0 on loopback so the system picks a free port, which
        // getsockname reads back for the LOCATION header. It listens, so connects succeed, but
        // nothing in this class accepts or reads.
        http_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(http_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(http_, 16);
        ::getsockname(http_, reinterpret_cast<sockaddr*>(&address), &length);
        httpPort_ = ntohs(address.sin_port);

        ssdp_ = ::socket(AF_INET, SOCK_DGRAM, 0);
        const int on = 1;
        ::setsockopt(ssdp_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        ::setsockopt(ssdp_, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on);
        sockaddr_in any{};
        any.sin_family = AF_INET;
        any.sin_port = htons(1900);
        any.sin_addr.s_addr = htonl(INADDR_ANY);
        // ready_ is true only if both binding port 1900 and joining the SSDP multicast group on
        // loopback worked. Otherwise the answering loop exits at once, and tests assert on
        // ready().
        ready_ = ::bind(ssdp_, reinterpret_cast<sockaddr*>(&any), sizeof any) == 0;
        ip_mreq group{};
        group.imr_multiaddr.s_addr = inet_addr("239.255.255.250");
        group.imr_interface.s_addr = htonl(INADDR_LOOPBACK);
        ready_ = ready_ && ::setsockopt(ssdp_, IPPROTO_IP, IP_ADD_MEMBERSHIP, &group, sizeof group) == 0;
        // Started last, so the thread sees the sockets and ready_ already set.
        thread_ = std::thread([this] { answerSearches(); });
    }
    ~DescriptionlessDevice() {
        // stop_ is atomic because the answering thread reads it, and the thread notices it within
        // one 100 ms poll. The join finishes before the sockets are closed, so they are not closed
        // under the thread.
        stop_ = true;
        thread_.join();
        ::close(ssdp_);
        ::close(http_);
    }
    bool ready() const { return ready_; }

private:
    void answerSearches() {
        // The thread also ends by itself after 30 s, even if never stopped.
        const auto end = Clock::now() + 30s;
        while (!stop_ && ready_ && Clock::now() < end) {
            pollfd in{ssdp_, POLLIN, 0};
            // The 100 ms poll timeout keeps the loop rechecking stop_ and the deadline while no
            // search arrives.
            if (::poll(&in, 1, 100) <= 0)
                continue;
            char buffer[2048];
            sockaddr_in from{};
            socklen_t length = sizeof from;
            const ssize_t got =
                ::recvfrom(ssdp_, buffer, sizeof buffer - 1, 0, reinterpret_cast<sockaddr*>(&from), &length);
            if (got <= 0)
                continue;
            // Lowercasing lets the method and ST header match whatever case the searcher used.
            // Only root-device searches are answered, so a search by UDN or another type gets no
            // reply.
            const QByteArray message = QByteArray(buffer, int(got)).toLower();
            if (!message.startsWith("m-search") || !message.contains("\r\nst: upnp:rootdevice"))
                continue;
            // The reply goes by unicast to the searcher's address. It points at /dmr.xml on the
            // silent HTTP port and names this UDN in the USN.
            const std::string answer = "HTTP/1.1 200 OK\r\nCACHE-CONTROL: max-age=1800\r\nEXT:\r\n"
                                       "LOCATION: http://127.0.0.1:" +
                                       std::to_string(httpPort_) +
                                       "/dmr.xml\r\nSERVER: Linux/2.6 UPnP/1.0 KDL-40CX520/1.7\r\n"
                                       "ST: upnp:rootdevice\r\nUSN: " +
                                       udn_ + "::upnp:rootdevice\r\n\r\n";
            ::sendto(ssdp_, answer.data(), answer.size(), 0, reinterpret_cast<sockaddr*>(&from), length);
        }
    }

    std::string udn_;
    int http_ = -1;
    int httpPort_ = 0;
    int ssdp_ = -1;
    bool ready_ = false;
    std::atomic<bool> stop_ = false;
    std::thread thread_;
};

// Two devices share a friendly name and both must be listed; devices from other tests are skipped
// by UDN. findByType must take at least the search window, but less than the window plus one
// description wait plus a second.
TEST(UpnpFinder, FindByTypeListsEveryAnsweringDeviceAfterTheWindow) {
    // Two devices under the same name: both are listed, told apart by their UDN.
    const QString udn1 = freshUdn(), udn2 = freshUdn();
    UpnpTestDevice first(udn1, "Living Room TV");
    UpnpTestDevice second(udn2, "Living Room TV");
    auto finder = zappit::createUpnpDeviceFinder();

    Clock::duration elapsed;
    const auto devices = timed([&] { return finder->findByType("upnp:rootdevice"); }, &elapsed);

    int matches = 0;
    for (const auto& device : devices) {
        const QString udn = device->uniqueDeviceName();
        if (udn != udn1 && udn != udn2)
            continue;
        ++matches;
        EXPECT_EQ(device->friendlyName(), "Living Room TV");
        EXPECT_TRUE(device->documentUrl().startsWith("http://127.0.0.1:"))
            << device->documentUrl().toStdString();
    }
    EXPECT_EQ(matches, 2);
    EXPECT_GE(elapsed, UpnpNetwork::kSearchWindow);
    EXPECT_LT(elapsed, UpnpNetwork::kSearchWindow + UpnpNetwork::kDescriptionWait + 1s);
}

TEST(UpnpFinder, FindByTypeWaitsForDescriptionsOnlyWithinItsBound) {
    const QString hungUdn = freshUdn(), goodUdn = freshUdn();
    DescriptionlessDevice hung(hungUdn);
    ASSERT_TRUE(hung.ready());
    UpnpTestDevice good(goodUdn, "Good");
    auto finder = zappit::createUpnpDeviceFinder();

    Clock::duration elapsed;
    const auto devices = timed([&] { return finder->findByType("upnp:rootdevice"); }, &elapsed);
    QStringList udns;
    for (const auto& device : devices)
        udns << device->uniqueDeviceName();
    EXPECT_TRUE(udns.contains(goodUdn));
    // The hung device answered the search but gave no description, so it is left out of the
    // result.
    EXPECT_FALSE(udns.contains(hungUdn));
    // It answered, so its description was waited for, but not for ever.
    EXPECT_GE(elapsed, UpnpNetwork::kSearchWindow + UpnpNetwork::kDescriptionWait);
    EXPECT_LT(elapsed, UpnpNetwork::kSearchWindow + UpnpNetwork::kDescriptionWait + 1s);
}

TEST(UpnpFinder, FindByUdnAnswersAsSoonAsTheDeviceIsDescribed) {
    const QString udn = freshUdn();
    UpnpTestDevice device(udn, "BRAVIA KDL-40CX520");
    UpnpTestDevice other(freshUdn(), "Other");
    auto finder = zappit::createUpnpDeviceFinder();

    Clock::duration elapsed;
    const auto found = timed([&] { return finder->findByUdn(udn); }, &elapsed);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->uniqueDeviceName(), udn);
    EXPECT_EQ(found->friendlyName(), "BRAVIA KDL-40CX520");
    // findByUdn returns once the wanted device is described, well short of waiting out a whole
    // search.
    EXPECT_LT(elapsed, 1500ms);
}

TEST(UpnpFinder, FindByUdnOfAbsentDeviceGivesNothingWithinItsBound) {
    UpnpTestDevice bystander(freshUdn(), "Bystander");
    auto finder = zappit::createUpnpDeviceFinder();
    Clock::duration elapsed;
    EXPECT_EQ(timed([&] { return finder->findByUdn(freshUdn()); }, &elapsed), nullptr);
    // An unknown UDN costs the search window but no description wait, since nothing matching
    // answered.
    EXPECT_GE(elapsed, UpnpNetwork::kSearchWindow);
    EXPECT_LT(elapsed, UpnpNetwork::kSearchWindow + 1s);
    // No UDN saved yet: nothing to look for, and nothing to wait for.
    EXPECT_EQ(timed([&] { return finder->findByUdn(""); }, &elapsed), nullptr);
    // An empty UDN returns nullptr in under 100 ms, without any search.
    EXPECT_LT(elapsed, 100ms);
}

TEST(UpnpFinder, ServicesAndServiceById) {
    const QString udn = freshUdn();
    UpnpTestDevice device(udn, "TV");
    auto found = zappit::createUpnpDeviceFinder()->findByUdn(udn);
    ASSERT_NE(found, nullptr);

    const auto services = found->services();
    // The test device offers four services.
    EXPECT_EQ(services.size(), 4u);
    const auto ircc = found->serviceById(kIrccId);
    ASSERT_NE(ircc, nullptr);
    EXPECT_EQ(ircc->serviceId(), kIrccId);
    EXPECT_EQ(ircc->serviceType(), "urn:schemas-sony-com:service:IRCC:1");
    // Service ids are matched case-sensitively. A lowercase variant throws zappit::Error, as does
    // an empty id, instead of returning null.
    EXPECT_THROW(found->serviceById("urn:schemas-sony-com:serviceId:ircc"), zappit::Error);
    EXPECT_THROW(found->serviceById(""), zappit::Error);
}

TEST(UpnpFinder, SendIrccSucceedsOrCarriesTheDevicesFault) {
    const QString udn = freshUdn();
    UpnpTestDevice device(udn, "TV");
    std::shared_ptr<zappit::IUpnpService> ircc;
    {
        // The service outlives the finder and device it came from, as the device session keeps only it.
        auto finder = zappit::createUpnpDeviceFinder();
        auto found = finder->findByUdn(udn);
        ASSERT_NE(found, nullptr);
        ircc = found->serviceById(kIrccId);
    }
    // The service still works after the finder and device objects that produced it are gone.
    EXPECT_NO_THROW(ircc->invokeAction("X_SendIRCC", {{"IRCCCode", UpnpTestDevice::kKnownCode}}));

    Clock::duration elapsed;
    const zappit::UpnpError fault = invokeError(*ircc, "-", &elapsed);
    // Code 800 and its description come from the device's SOAP fault; text() joins them as "UPnP
    // error 800: " plus the description.
    EXPECT_EQ(fault.code(), 800);
    EXPECT_EQ(fault.description(), "Cannot accept the IRCC Code");
    EXPECT_EQ(fault.text(), "UPnP error 800: Cannot accept the IRCC Code");
    // Codes travel unchanged, the no-command marker and the empty code included.
    invokeError(*ircc, "", &elapsed);
    // All three codes arrived in order, so "-" and the empty code were sent exactly as given.
    EXPECT_EQ(device.receivedCodes(), (QStringList{UpnpTestDevice::kKnownCode, "-", ""}));
}

TEST(UpnpFinder, DeviceThatStopsAnsweringGivesABoundedFailure) {
    const QString udn = freshUdn();
    auto device = std::make_unique<UpnpTestDevice>(udn, "TV");
    auto found = zappit::createUpnpDeviceFinder()->findByUdn(udn);
    ASSERT_NE(found, nullptr);
    auto ircc = found->serviceById(kIrccId);

    Clock::duration elapsed;
    // With kSilentCode the call ends in an error with code 0, meaning no fault from the device,
    // within kActionDeadline plus 500 ms of slack.
    const zappit::UpnpError silent = invokeError(*ircc, UpnpTestDevice::kSilentCode, &elapsed);
    EXPECT_EQ(silent.code(), 0);
    EXPECT_FALSE(silent.text().isEmpty());
    EXPECT_LE(elapsed, zappit::GupnpService::kActionDeadline + 500ms);

    // Switched off: nothing listens any more.
    device.reset();
    // With the device destroyed, the failure comes within a second, and its text starts with the
    // action name.
    const zappit::UpnpError gone = invokeError(*ircc, UpnpTestDevice::kKnownCode, &elapsed);
    EXPECT_EQ(gone.code(), 0);
    EXPECT_TRUE(gone.text().startsWith("X_SendIRCC failed: ")) << gone.text().toStdString();
    EXPECT_LT(elapsed, 1s);
}

TEST(UpnpFinder, UnusableInterfaceIsAnError) {
    // A nonexistent interface makes creating a finder throw. lo is set back afterwards so later
    // tests in this binary keep searching on loopback.
    qputenv("ZAPPIT_UPNP_INTERFACE", "no-such-if0");
    EXPECT_THROW(zappit::createUpnpDeviceFinder(), zappit::Error);
    qputenv("ZAPPIT_UPNP_INTERFACE", "lo");
}

} // namespace
