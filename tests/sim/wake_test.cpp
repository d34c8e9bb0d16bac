// A device in standby: nothing but the Wake-on-LAN port answers until its magic packet arrives.
#include "sim_client.h"
#include "support/sim_device.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

using namespace zappit;
using namespace zappit::test;

namespace {

// The address the captured Blu-ray player's system information carries in its WOL function.
const QByteArray kPlayerMac = QByteArray::fromHex("3052cbcc16ee");

// Six bytes of 0xff followed by the MAC sixteen times; for a 6-byte MAC that is 6 + 16 × 6 = 102
// bytes.
QByteArray magicPacket(const QByteArray& mac) {
    QByteArray packet(6, char(0xff));
    for (int i = 0; i < 16; ++i)
        packet += mac;
    return packet;
}

// Sends one UDP datagram to the loopback port. A failed socket ends only this helper through the
// fatal assertion, and the calling test goes on.
void sendDatagram(const QByteArray& datagram, quint16 port) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::sendto(fd, datagram.constData(), size_t(datagram.size()), 0, reinterpret_cast<sockaddr*>(&to),
             sizeof to);
    ::close(fd);
}

// A player that starts switched off. A WOL port of 0 still ends up as a real port: the first test
// asserts that the simulator reports a nonzero one.
sim::SimulatorOptions offPlayer(int wakeDelayMs) {
    sim::SimulatorOptions options;
    options.kind = sim::DeviceKind::Bd;
    options.off = true;
    options.wolPort = 0;
    options.wakeDelayMs = wakeDelayMs;
    return options;
}

// Only the logged Wake-on-LAN datagrams, in the order the device logged them.
std::vector<sim::LoggedRequest> wakes(const SimulatedDevice& device) {
    std::vector<sim::LoggedRequest> found;
    for (const auto& entry : device.requests())
        if (entry.isWake())
            found.push_back(entry);
    return found;
}

// Checks every 50 ms until the simulator reports itself awake or the limit passes, so a 5 s limit
// makes about a hundred checks.
bool waitUntilAwake(SimulatedDevice& device, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (device.simulator().isAwake())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

TEST(SimWake, OffRefusesHttpAndIgnoresPacketsForOtherDevices) {
    SimulatedDevice device(offPlayer(0));
    ASSERT_NE(device.simulator().wolPort(), 0);
    const QString description = device.origin() + "/Ircc.xml";
    // While off, the device refuses both the HTTP description and the SSDP search.
    EXPECT_FALSE(httpGet(description).answered);
    EXPECT_TRUE(mSearchAnswersFrom(device.udn(), "upnp:rootdevice").empty());

    // A well-formed packet for some other MAC and a datagram that is no magic packet at all. Both
    // are logged with status 0, which marks a packet that woke nothing.
    sendDatagram(magicPacket(QByteArray::fromHex("0a0b0c0d0e0f")), device.simulator().wolPort());
    sendDatagram("not a magic packet", device.simulator().wolPort());
    // There is no state change to poll for, so a fixed pause gives the simulator time to take in
    // both datagrams.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto logged = wakes(device);
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[0].status, 0);
    // The sender's address is logged under From, and the body is logged as the hex of the
    // datagram.
    EXPECT_EQ(logged[0].header("From"), "127.0.0.1");
    EXPECT_EQ(logged[0].body, magicPacket(QByteArray::fromHex("0a0b0c0d0e0f")).toHex());
    EXPECT_EQ(logged[1].status, 0);
    EXPECT_FALSE(device.simulator().isAwake());
    EXPECT_FALSE(httpGet(description).answered);
}

TEST(SimWake, ItsOwnMagicPacketBringsItUpOnTheSamePortAfterTheDelay) {
    SimulatedDevice device(offPlayer(400));
    // The MAC comes from the player's own system information and is formatted lowercase with
    // dashes.
    EXPECT_EQ(device.simulator().macAddress(), "30-52-cb-cc-16-ee");
    const quint16 port = device.port();
    const auto sent = std::chrono::steady_clock::now();
    sendDatagram(magicPacket(kPlayerMac), device.simulator().wolPort());

    const QString description = device.origin() + "/Ircc.xml";
    ASSERT_TRUE(waitUntilAwake(device, std::chrono::seconds(5)));
    // Checked against 350 ms rather than the full 400 ms delay, which leaves slack for clock and
    // scheduling jitter.
    EXPECT_GE(std::chrono::steady_clock::now() - sent, std::chrono::milliseconds(350));
    // Waking reopens HTTP on the port the device had while it was off.
    EXPECT_EQ(device.port(), port);
    EXPECT_EQ(httpGet(description).status, 200);
    EXPECT_EQ(mSearchAnswersFrom(device.udn(), "upnp:rootdevice").size(), 1u);
    const auto logged = wakes(device);
    ASSERT_EQ(logged.size(), 1u);
    // The packet that woke the device is logged with 200.
    EXPECT_EQ(logged[0].status, 200);

    // Awake, a second packet changes nothing.
    sendDatagram(magicPacket(kPlayerMac), device.simulator().wolPort());
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // The extra packet is still logged, but the device stays up and keeps serving.
    EXPECT_EQ(wakes(device).size(), 2u);
    EXPECT_EQ(httpGet(description).status, 200);
}

// A plain Tv without a MAC gets the fixed address. Tv2014 answers its own address, and a Tv given
// options.mac answers exactly that MAC.
TEST(SimWake, KindsWithoutAWolFunctionTakeTheMacGivenOrAFixedOne) {
    sim::SimulatorOptions options = offPlayer(0);
    options.kind = sim::DeviceKind::Tv;
    // A temporary device is enough here, because only its MAC is read.
    EXPECT_EQ(SimulatedDevice(options).simulator().macAddress(), "02-00-00-00-00-01");
    options.kind = sim::DeviceKind::Tv2014; // the MAC its REST answers report
    SimulatedDevice today(options);
    sendDatagram(magicPacket(QByteArray::fromHex("1008b13181b5")), today.simulator().wolPort());
    ASSERT_TRUE(waitUntilAwake(today, std::chrono::seconds(5)));
    options.kind = sim::DeviceKind::Tv;
    options.mac = "aa-bb-cc-00-11-22";
    SimulatedDevice device(options);
    sendDatagram(magicPacket(QByteArray::fromHex("aabbcc001122")), device.simulator().wolPort());
    ASSERT_TRUE(waitUntilAwake(device, std::chrono::seconds(5)));
    // A device woken this way serves its description like one that started awake.
    EXPECT_EQ(httpGet(device.origin() + "/dmr.xml").status, 200);
}

TEST(SimFaults, NoSsdpAnswersNoSearchButServesItsDescription) {
    // With NoSsdp the device stays silent to M-SEARCH but still serves HTTP.
    SimulatedDevice device(sim::DeviceKind::Tv, {sim::SimulatorFault::NoSsdp});
    EXPECT_TRUE(mSearchAnswersFrom(device.udn(), "upnp:rootdevice").empty());
    EXPECT_EQ(httpGet(device.descriptionUrl()).status, 200);
}

} // namespace
