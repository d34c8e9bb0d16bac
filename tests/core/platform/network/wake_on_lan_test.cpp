/*
 * Tests WakeOnLan's parts. parseMac reads a hardware address in the forms devices report,
 * magicPacket builds the wake datagram, destinations picks where to send it, and send delivers it
 * over UDP. The network tests run inside a private namespace where loopback is the only interface.
 * There, a UdpReceiver on a free loopback port catches whatever send emits.
 */
#include "core/platform/network/wake_on_lan.h"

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
    // Every rejected form yields an empty optional, so each comparison checks both that bytes were
    // read and which ones.
    for (const auto& c : cases)
        EXPECT_EQ(WakeOnLan::parseMac(QString::fromLatin1(c.text)), c.mac) << c.text;
}

TEST(WakeOnLan, MagicPacketIsSixFfThenTheAddressSixteenTimes) {
    const QByteArray packet = WakeOnLan::magicPacket({0x30, 0x52, 0xcb, 0xcc, 0x16, 0xee});
    // Six bytes of 0xFF plus sixteen copies of the 6-byte address make 6 + 96 = 102 bytes.
    ASSERT_EQ(packet.size(), 102);
    EXPECT_EQ(packet.left(6), QByteArray::fromHex("ffffffffffff"));
    // Copy i starts at byte 6 + 6 * i, so the last copy starts at byte 96.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(packet.mid(6 + 6 * i, 6), QByteArray::fromHex("3052cbcc16ee")) << i;
}

// Only this computer's networks are woken: the broadcast address of each, a last address of the
// device inside one of them, and what the user typed. Public addresses and names get nothing.
TEST(WakeOnLan, DestinationsAreTheLocalBroadcastsAndALastAddressInsideALocalNetwork) {
    // Each entry holds an address, a prefix length and a broadcast address. Loopback's broadcast
    // is null, which is why only two broadcasts lead every expected list.
    const QList<WakeOnLan::LocalNetwork> networks{
        {QHostAddress("192.168.1.10"), 24, QHostAddress("192.168.1.255")},
        {QHostAddress("127.0.0.1"), 8, {}},
        {QHostAddress("172.16.4.2"), 16, QHostAddress("172.16.255.255")},
    };
    // The expected order is the broadcasts first, in network order, then the device's address if
    // it lies inside a listed network, added once however often it repeats. Last comes the user's
    // trimmed text, if it is a full dotted address not already present. For example, a device
    // address passes the /16 network when its first 16 bits match. An address in the next /24 over
    // fails. The user's entry needs no matching network.
    const QStringList broadcasts{"192.168.1.255", "172.16.255.255"};
    const struct {
        const char* what;
        QStringList device;
        const char* user;
        QStringList expected;
    } cases[] = {
        {"nothing known of the device", {}, "", broadcasts},
        {"its address on the LAN", {"192.168.1.20"}, "", broadcasts + QStringList{"192.168.1.20"}},
        {"on loopback", {"127.0.0.1"}, "", broadcasts + QStringList{"127.0.0.1"}},
        {"in the wider subnet", {"172.16.200.9"}, "", broadcasts + QStringList{"172.16.200.9"}},
        {"a public address", {"203.0.113.7"}, "", broadcasts},
        {"a private address on no network of ours", {"10.0.5.20"}, "", broadcasts},
        {"the next subnet", {"192.168.2.20"}, "", broadcasts},
        {"a host name", {"bravia.home", "localhost"}, "", broadcasts},
        {"a short form", {"192.168.1"}, "", broadcasts},
        {"the same address three times",
         {"192.168.1.20", "192.168.1.20", "192.168.1.20"},
         "",
         broadcasts + QStringList{"192.168.1.20"}},
        {"the user's broadcast address", {}, " 10.0.5.255 ", broadcasts + QStringList{"10.0.5.255"}},
        {"the user's address already known", {}, "192.168.1.255", broadcasts},
        {"a host name as the user's", {}, "router.home", broadcasts},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WakeOnLan::destinations(networks, c.device, QString::fromLatin1(c.user)), c.expected)
            << c.what;
    // With no network up, only the user's word counts.
    EXPECT_EQ(WakeOnLan::destinations({}, {"192.168.1.20"}, "192.168.1.255"), QStringList{"192.168.1.255"});
}

// Binds a UDP socket to loopback with port 0, so the system picks a free port, which getsockname
// then reads back.
class UdpReceiver {
public:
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
    std::vector<QByteArray> receive(int waitMs) {
        std::vector<QByteArray> datagrams;
        pollfd watched{fd_, POLLIN, 0};
        // Each datagram that arrives restarts the wait, so the loop ends only after waitMs passes
        // with nothing received, and it also catches late duplicates.
        while (::poll(&watched, 1, waitMs) > 0) {
            // 512 bytes holds the 102-byte magic packet with room to spare.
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
    // Both copies of the repeated address are sent as one datagram, and the unresolvable name and
    // the address with an octet above 255 are skipped. send returns how many datagrams went out.
    const int sent =
        WakeOnLan::send(packet, {"127.0.0.1", "localhost", "127.0.0.1", "no-such-host.invalid", "300.1.1.1"},
                        receiver.port());
    // One packet for the one address; localhost is a name, and names are not looked up.
    EXPECT_EQ(sent, 1);
    const auto received = receiver.receive(200);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], packet);

    // The short dotted form is not taken as an address either, so nothing is sent.
    EXPECT_EQ(WakeOnLan::send(packet, {"localhost", "127.1"}, receiver.port()), 0);
    EXPECT_TRUE(receiver.receive(200).empty());
}

TEST(WakeOnLanNetwork, LoopbackIsALocalNetworkWithoutABroadcastAddress) {
    ASSERT_TRUE(test::SimulatedDevice::insidePrivateNetwork()) << "run inside scripts/netns-run";
    // Loopback is the namespace's only interface, so exactly one network is expected, with prefix
    // 8 and no broadcast address.
    const QList<WakeOnLan::LocalNetwork> networks = WakeOnLan::localNetworks();
    ASSERT_EQ(networks.size(), 1);
    EXPECT_EQ(networks[0].address, QHostAddress("127.0.0.1"));
    EXPECT_EQ(networks[0].prefixLength, 8);
    EXPECT_TRUE(networks[0].broadcast.isNull());
}

TEST(WakeOnLanNetwork, LoopbackHasNoBroadcastAddress) {
    ASSERT_TRUE(test::SimulatedDevice::insidePrivateNetwork()) << "run inside scripts/netns-run";
    EXPECT_TRUE(WakeOnLan::broadcastAddresses().isEmpty());
}

} // namespace
