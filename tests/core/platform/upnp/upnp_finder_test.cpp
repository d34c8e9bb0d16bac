#include "core/platform/upnp/gupnp_service.h"
#include "core/platform/upnp/upnp_network.h"
#include "core/platform/upnp/upnp.h"

#include "fake_ssdp_responder.h"
#include "support/compression_bomb.h"
#include "support/faulty_http_server.h"
#include "upnp_test_device.h"

#include <httplib.h>

#include <QFile>
#include <QUuid>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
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
const auto* const loopbackOnly = ::testing::AddGlobalTestEnvironment(new LoopbackOnly);

// Other tests may run devices in the same namespace, so each device here has a UDN of its own.
QString freshUdn() {
    return QStringLiteral("uuid:") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

template <typename F> auto timed(F&& fn, Clock::duration* elapsed) {
    const auto start = Clock::now();
    auto result = fn();
    *elapsed = Clock::now() - start;
    return result;
}

// The UDNs of every root device a search lists.
QStringList rootDeviceUdns(zappit::IUpnpDeviceFinder& finder, Clock::duration* elapsed) {
    QStringList udns;
    for (const auto& device : timed([&] { return finder.findByType("upnp:rootdevice"); }, elapsed))
        udns << device->uniqueDeviceName();
    return udns;
}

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

// The peak resident memory of this process since the last reset, in MB (VmHWM).
double peakMegabytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    return -1;
}

// What the bombs may cost at most, the test process included; inflated, one alone would be 1.5 GB.
// AddressSanitizer keeps freed memory in quarantine and adds its shadow, so its build gets more room.
// gcc names it with a macro, clang (before 16) only through __has_feature.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZAPPIT_TEST_UNDER_ASAN
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(ZAPPIT_TEST_UNDER_ASAN)
constexpr double kBombPeakMegabytes = 400.0;
#else
constexpr double kBombPeakMegabytes = 100.0;
#endif

// Starts the peak over from what the process holds now, so that earlier tests do not count.
bool resetPeakMemory() {
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
}

// A description server that accepts connections and never says a word: a device that hangs half-way
// through starting up.
class SilentListener {
public:
    SilentListener() {
        socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(socket_, 16);
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~SilentListener() { ::close(socket_); }
    QString url(const char* path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(path);
    }

private:
    int socket_ = -1;
    int port_ = 0;
};

// A device whose description is fine but whose IRCC control URL answers as the test scripts it.
class ScriptedControlDevice {
public:
    ScriptedControlDevice(const QString& udn,
                          std::function<void(const std::string& body, httplib::Response&)> control)
        : port_(server_.bind_to_any_port("127.0.0.1")),
          ssdp_(udn, QStringLiteral("http://127.0.0.1:%1/dmr.xml").arg(port_)) {
        const std::string description = UpnpTestDevice::description(udn, "Scripted").toStdString();
        server_.Get("/dmr.xml", [description](const httplib::Request&, httplib::Response& res) {
            res.set_content(description, "text/xml");
        });
        server_.Post(
            UpnpTestDevice::kControlPath,
            [control](const httplib::Request& req, httplib::Response& res) { control(req.body, res); });
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        for (int i = 0; i < 500 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(10ms);
    }
    ~ScriptedControlDevice() {
        server_.stop();
        thread_.join();
    }
    bool ready() const { return port_ > 0 && ssdp_.ready(); }

private:
    httplib::Server server_;
    int port_;
    FakeSsdpResponder ssdp_;
    std::thread thread_;
};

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
    SilentListener silent;
    FakeSsdpResponder hung(hungUdn, silent.url("/dmr.xml"));
    ASSERT_TRUE(hung.ready());
    UpnpTestDevice good(goodUdn, "Good");
    auto finder = zappit::createUpnpDeviceFinder();

    Clock::duration elapsed;
    const QStringList udns = rootDeviceUdns(*finder, &elapsed);
    EXPECT_TRUE(udns.contains(goodUdn));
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
    // Well before the end of the window that an absent device costs.
    EXPECT_LT(elapsed, UpnpNetwork::kSearchWindow - 300ms);
}

TEST(UpnpFinder, FindByUdnOfAbsentDeviceGivesNothingWithinItsBound) {
    UpnpTestDevice bystander(freshUdn(), "Bystander");
    auto finder = zappit::createUpnpDeviceFinder();
    Clock::duration elapsed;
    EXPECT_EQ(timed([&] { return finder->findByUdn(freshUdn()); }, &elapsed), nullptr);
    EXPECT_GE(elapsed, UpnpNetwork::kSearchWindow);
    EXPECT_LT(elapsed, UpnpNetwork::kSearchWindow + 1s);
    // No UDN saved yet: nothing to look for, and nothing to wait for.
    EXPECT_EQ(timed([&] { return finder->findByUdn(""); }, &elapsed), nullptr);
    EXPECT_LT(elapsed, 100ms);
}

TEST(UpnpFinder, ServicesAndServiceById) {
    const QString udn = freshUdn();
    UpnpTestDevice device(udn, "TV");
    auto found = zappit::createUpnpDeviceFinder()->findByUdn(udn);
    ASSERT_NE(found, nullptr);

    const auto services = found->services();
    EXPECT_EQ(services.size(), 4u);
    const auto ircc = found->serviceById(kIrccId);
    ASSERT_NE(ircc, nullptr);
    EXPECT_EQ(ircc->serviceId(), kIrccId);
    EXPECT_EQ(ircc->serviceType(), "urn:schemas-sony-com:service:IRCC:1");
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
    EXPECT_NO_THROW(ircc->invokeAction("X_SendIRCC", {{"IRCCCode", UpnpTestDevice::kKnownCode}}));

    Clock::duration elapsed;
    const zappit::UpnpError fault = invokeError(*ircc, "-", &elapsed);
    EXPECT_EQ(fault.code(), 800);
    EXPECT_EQ(fault.description(), "Cannot accept the IRCC Code");
    EXPECT_EQ(fault.text(), "UPnP error 800: Cannot accept the IRCC Code");
    // Codes travel unchanged, the no-command marker and the empty code included.
    invokeError(*ircc, "", &elapsed);
    // Markup in a code is escaped on the way, not taken as part of the envelope.
    invokeError(*ircc, "</IRCCCode><x>&amp;", &elapsed);
    EXPECT_EQ(device.receivedCodes(),
              (QStringList{UpnpTestDevice::kKnownCode, "-", "", "</IRCCCode><x>&amp;"}));
}

TEST(UpnpFinder, DeviceThatStopsAnsweringGivesABoundedFailure) {
    const QString udn = freshUdn();
    auto device = std::make_unique<UpnpTestDevice>(udn, "TV");
    auto found = zappit::createUpnpDeviceFinder()->findByUdn(udn);
    ASSERT_NE(found, nullptr);
    auto ircc = found->serviceById(kIrccId);

    Clock::duration elapsed;
    const zappit::UpnpError silent = invokeError(*ircc, UpnpTestDevice::kSilentCode, &elapsed);
    EXPECT_EQ(silent.code(), 0);
    EXPECT_FALSE(silent.text().isEmpty());
    EXPECT_LE(elapsed, zappit::GupnpService::kActionDeadline + 500ms);

    // Switched off: nothing listens any more.
    device.reset();
    const zappit::UpnpError gone = invokeError(*ircc, UpnpTestDevice::kKnownCode, &elapsed);
    EXPECT_EQ(gone.code(), 0);
    EXPECT_TRUE(gone.text().startsWith("X_SendIRCC failed: ")) << gone.text().toStdString();
    EXPECT_LT(elapsed, 1s);
}

TEST(UpnpFinder, ControlAnswersThatAreNoUpnpAnswerAreTransportFailures) {
    const QString udn = freshUdn();
    ScriptedControlDevice device(udn, [](const std::string& body, httplib::Response& res) {
        if (body.find("FORBIDDEN") != std::string::npos)
            res.status = 403; // not registered
        else if (body.find("BUSY") != std::string::npos)
            res.status = 503;
        else if (body.find("HTML") != std::string::npos) {
            res.status = 500;
            res.set_content("<html><body>Internal error</body></html>", "text/html");
        } else {
            res.set_content("\x01 not xml", "text/xml");
        }
    });
    ASSERT_TRUE(device.ready());
    auto found = zappit::createUpnpDeviceFinder()->findByUdn(udn);
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(found->documentUrl().endsWith("/dmr.xml"));
    auto ircc = found->serviceById(kIrccId);
    for (const char* code : {"FORBIDDEN", "BUSY", "HTML", "GARBAGE"}) {
        SCOPED_TRACE(code);
        Clock::duration elapsed;
        const zappit::UpnpError error = invokeError(*ircc, code, &elapsed);
        EXPECT_EQ(error.code(), 0);
        EXPECT_TRUE(error.text().startsWith("X_SendIRCC failed: ")) << error.text().toStdString();
        EXPECT_LT(elapsed, 1s);
    }
}

struct DescriptionFault {
    const char* what;
    zappit::test::FaultyHttpServer::Fault fault;
    qint64 hugeBytes;
    std::chrono::milliseconds delay;
    bool listed;
};

// Devices whose description is slow, endless or broken, all answering the same search beside a good
// one: the search keeps its bound, reads no more of a huge description than a real one could hold,
// and lists the good and the slow device.
TEST(UpnpFinder, DescriptionsThatAreSlowHugeOrBrokenCostABoundedWaitAndBoundedMemory) {
    using Fault = zappit::test::FaultyHttpServer::Fault;
    constexpr qint64 kHuge = 1536LL * 1024 * 1024;
    const DescriptionFault faults[] = {
        {"slow but correct", Fault::Slow, 0, 1500ms, true},
        {"one byte every 500 ms", Fault::Drip, 0, 0ms, false},
        {"1.5 GB announced", Fault::HugeAnnounced, kHuge, 0ms, false},
        {"1.5 GB in chunks", Fault::HugeChunked, kHuge, 0ms, false},
        {"1.5 GB until the connection closes", Fault::HugeUnannounced, kHuge, 0ms, false},
        {"a reset half-way", Fault::ResetMidway, 0, 0ms, false},
        {"10 MB of headers", Fault::HugeHeaders, 0, 0ms, false},
    };
    struct Running {
        QString udn;
        std::unique_ptr<zappit::test::FaultyHttpServer> server;
        std::unique_ptr<FakeSsdpResponder> ssdp;
    };
    std::vector<Running> devices;
    for (const DescriptionFault& f : faults) {
        Running running{freshUdn(), nullptr, nullptr};
        running.server = std::make_unique<zappit::test::FaultyHttpServer>(
            f.fault, UpnpTestDevice::description(running.udn, f.what), f.hugeBytes, f.delay);
        running.ssdp = std::make_unique<FakeSsdpResponder>(running.udn, running.server->url("/dmr.xml"));
        ASSERT_TRUE(running.server->ready() && running.ssdp->ready()) << f.what;
        devices.push_back(std::move(running));
    }
    const QString goodUdn = freshUdn();
    UpnpTestDevice good(goodUdn, "Good");
    auto finder = zappit::createUpnpDeviceFinder();

    Clock::duration elapsed;
    const QStringList udns = rootDeviceUdns(*finder, &elapsed);
    EXPECT_TRUE(udns.contains(goodUdn));
    EXPECT_LT(elapsed, UpnpNetwork::kSearchWindow + UpnpNetwork::kDescriptionWait + 1s);
    for (size_t i = 0; i < devices.size(); ++i) {
        SCOPED_TRACE(faults[i].what);
        EXPECT_EQ(udns.contains(devices[i].udn), faults[i].listed);
        // The cap and what the socket buffers hold on both sides, far below the 1.5 GB.
        EXPECT_LT(devices[i].server->bytesSent(), 64 * 1024 * 1024);
    }
}

// A description compressed about a thousand to one (1.5 MB on the wire, 1.5 GB inflated) is
// refused at its headers: the control point neither asks for an encoding nor inflates one, so four
// of them cost the search what any failed description does.
TEST(UpnpFinder, CompressedDescriptionsAreRefusedAndNeverInflated) {
    using Fault = zappit::test::FaultyHttpServer::Fault;
    constexpr qint64 kInflated = 1536LL * 1024 * 1024;
    const struct {
        const char* encoding;
        Fault framing;
    } bombs[] = {
        {"gzip", Fault::EncodedAnnounced},
        {"gzip", Fault::EncodedChunked},
        {"deflate", Fault::EncodedAnnounced},
        {"deflate", Fault::EncodedChunked},
    };
    struct Running {
        QString udn;
        std::unique_ptr<zappit::test::FaultyHttpServer> server;
        std::unique_ptr<FakeSsdpResponder> ssdp;
    };
    std::vector<Running> devices;
    for (const auto& bomb : bombs) {
        Running running{freshUdn(), nullptr, nullptr};
        QByteArray wire = zappit::test::compressionBomb(
            bomb.encoding, UpnpTestDevice::description(running.udn, "Bomb"), kInflated);
        ASSERT_LT(wire.size(), 2 * 1024 * 1024);
        running.server = std::make_unique<zappit::test::FaultyHttpServer>(bomb.framing, std::move(wire), 0,
                                                                          0ms, bomb.encoding);
        running.ssdp = std::make_unique<FakeSsdpResponder>(running.udn, running.server->url("/dmr.xml"));
        ASSERT_TRUE(running.server->ready() && running.ssdp->ready());
        devices.push_back(std::move(running));
    }
    const QString goodUdn = freshUdn();
    UpnpTestDevice good(goodUdn, "Good");
    auto finder = zappit::createUpnpDeviceFinder();
    ASSERT_TRUE(resetPeakMemory());

    // All four at once, in one search, beside a device that is fine.
    Clock::duration elapsed;
    const QStringList udns = rootDeviceUdns(*finder, &elapsed);
    EXPECT_LT(elapsed, UpnpNetwork::kSearchWindow + UpnpNetwork::kDescriptionWait + 1s);
    EXPECT_LT(peakMegabytes(), kBombPeakMegabytes);
    EXPECT_TRUE(udns.contains(goodUdn));
    for (size_t i = 0; i < devices.size(); ++i) {
        SCOPED_TRACE(std::string(bombs[i].encoding) +
                     (bombs[i].framing == Fault::EncodedChunked ? " chunked" : ""));
        EXPECT_FALSE(udns.contains(devices[i].udn));
        const QByteArray request = devices[i].server->lastRequest().toLower();
        EXPECT_TRUE(request.startsWith("get ")) << request.toStdString();
        EXPECT_FALSE(request.contains("accept-encoding")) << request.toStdString();
    }
}

TEST(UpnpFinder, AFloodOf2000DevicesStillListsTheRealOneWithinTheBound) {
    int closedPort = 0;
    {
        SilentListener gone;
        closedPort = gone.url("").section(QLatin1Char(':'), -1).toInt();
    }
    // 2000 answers to each search, every one at a description nobody serves.
    FakeSsdpResponder flood(freshUdn(), QStringLiteral("http://127.0.0.1:%1/dmr.xml").arg(closedPort), 2000);
    ASSERT_TRUE(flood.ready());
    const QString udn = freshUdn();
    UpnpTestDevice real(udn, "Real");
    auto finder = zappit::createUpnpDeviceFinder();

    Clock::duration elapsed;
    const QStringList udns = rootDeviceUdns(*finder, &elapsed);
    EXPECT_TRUE(udns.contains(udn));
    EXPECT_LT(elapsed, UpnpNetwork::kSearchWindow + UpnpNetwork::kDescriptionWait + 1s);
    // The lookup by UDN is not held up by the crowd either.
    EXPECT_NE(timed([&] { return finder->findByUdn(udn); }, &elapsed), nullptr);
    EXPECT_LT(elapsed, UpnpNetwork::kSearchWindow);
}

TEST(UpnpFinder, UnusableInterfaceIsAnError) {
    qputenv("ZAPPIT_UPNP_INTERFACE", "no-such-if0");
    EXPECT_THROW(zappit::createUpnpDeviceFinder(), zappit::Error);
    qputenv("ZAPPIT_UPNP_INTERFACE", "lo");
}

} // namespace
