/*
 * Tests WakeOnLan. parseMac accepts six bytes written with dashes, colons or no separator, in
 * either case and with surrounding spaces. It rejects mixed separators, wrong lengths, non-hex
 * digits and the all-zero and all-ones addresses. magicPacket is checked byte by byte. send
 * resolves and deduplicates its destinations and counts what it sent. The network tests require
 * the private namespace that SimulatedDevice detects.
 */
#include "platform/wake_on_lan.h"

#include "support/sim_device.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace zappit;

namespace {

TEST(WakeOnLan, ReadsTheMacInEveryFormDevicesReportIt) {
    const WakeOnLan::Mac player{0x30, 0x52, 0xcb, 0xcc, 0x16, 0xee};
    const WakeOnLan::Mac tv{0x10, 0x08, 0xb1, 0x31, 0x81, 0xb5};
    const struct {
        const char* text;
        std::optional<WakeOnLan::Mac> mac;
    } cases[] = {
        {"30-52-cb-cc-16-ee", player}, // X-CERS getSystemInformation
        {"10:08:B1:31:81:B5", tv},     // REST getSystemSupportedFunction
        {" 3052CBCC16EE ", player},    // as a user may type it
        {"30-52:cb-cc-16-ee", {}},     // mixed separators
        {"30-52-cb-cc-16", {}},        // five bytes
        {"30-52-cb-cc-16-ee-01", {}},  // seven bytes
        {"30-52-cb-cc-16-eg", {}},     // not hexadecimal
        {"00-00-00-00-00-00", {}},     // nobody's
        {"ff:ff:ff:ff:ff:ff", {}},     // everybody's
        {"", {}},
    };
    // Two std::optional values are equal when both are empty or both hold equal arrays, so each
    // rejected case checks for an empty result.
    for (const auto& c : cases)
        EXPECT_EQ(WakeOnLan::parseMac(QString::fromLatin1(c.text)), c.mac) << c.text;
}

TEST(WakeOnLan, MagicPacketIsSixFfThenTheAddressSixteenTimes) {
    const QByteArray packet = WakeOnLan::magicPacket({0x30, 0x52, 0xcb, 0xcc, 0x16, 0xee});
    // Six 0xff bytes plus the 6-byte address 16 times: 6 + 6 × 16 = 102.
    ASSERT_EQ(packet.size(), 102);
    EXPECT_EQ(packet.left(6), QByteArray::fromHex("ffffffffffff"));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(packet.mid(6 + 6 * i, 6), QByteArray::fromHex("3052cbcc16ee")) << i;
}

class UdpReceiver {
public:
    // Binds port 0 on loopback so the system picks a free port, read back through getsockname for
    // the sender to aim at.
    UdpReceiver() : fd_(::socket(AF_INET, SOCK_DGRAM, 0)) {
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof local;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local);
        getsockname(fd_, reinterpret_cast<sockaddr*>(&local), &length);
        port_ = ntohs(local.sin_port);
    }
    ~UdpReceiver() { ::close(fd_); }
    quint16 port() const { return port_; }
    // Collects datagrams until waitMs passes with nothing more to read. Each arrival restarts the
    // wait, so the call lasts at least waitMs. Its 512-byte buffer holds a whole 102-byte packet.
    std::vector<QByteArray> receive(int waitMs) {
        std::vector<QByteArray> datagrams;
        pollfd watched{fd_, POLLIN, 0};
        while (::poll(&watched, 1, waitMs) > 0) {
            char buffer[512];
            const ssize_t size = ::recv(fd_, buffer, sizeof buffer, 0);
            datagrams.emplace_back(buffer, int(size));
        }
        return datagrams;
    }

private:
    int fd_;
    quint16 port_ = 0;
};

TEST(WakeOnLanNetwork, SendsOnceToEachDestinationAndSkipsWhatDoesNotResolve) {
    ASSERT_TRUE(test::SimulatedDevice::insidePrivateNetwork()) << "run inside scripts/netns-run";
    UdpReceiver receiver;
    const QByteArray packet = WakeOnLan::magicPacket({0x30, 0x52, 0xcb, 0xcc, 0x16, 0xee});
    const int sent =
        WakeOnLan::send(packet, {"127.0.0.1", "localhost", "127.0.0.1", "no-such-host.invalid", "300.1.1.1"},
                        receiver.port());
    // localhost is 127.0.0.1 again: one packet for the one address.
    EXPECT_EQ(sent, 1);
    // Waiting 200 ms after the last datagram also shows that no second copy arrived.
    const auto received = receiver.receive(200);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], packet);
}

TEST(WakeOnLanNetwork, LoopbackHasNoBroadcastAddress) {
    ASSERT_TRUE(test::SimulatedDevice::insidePrivateNetwork()) << "run inside scripts/netns-run";
    EXPECT_TRUE(WakeOnLan::broadcastAddresses().isEmpty());
}

} // namespace
