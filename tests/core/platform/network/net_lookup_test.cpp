/*
 * Tests NetLookup's static helpers. formatMac writes six bytes as lower-case hex pairs joined by
 * hyphens, macAddress finds nothing for addresses without an adapter, and localAddress gives a
 * dotted IPv4 string when it finds one.
 */
#include "core/platform/network/net_lookup.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace zappit {
namespace {

TEST(NetLookup, FormatsSixBytesAsLowerCaseHexPairs) {
    EXPECT_EQ(NetLookup::formatMac({0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e}),
              QStringLiteral("00-1a-2b-3c-4d-5e"));
    EXPECT_EQ(NetLookup::formatMac({0xff, 0xAB, 0x01, 0x00, 0x10, 0x09}),
              QStringLiteral("ff-ab-01-00-10-09"));
}

TEST(NetLookup, AddressesWithoutAnAdapterGiveNothing) {
    // Loopback's hardware address is all zeros, which counts as not found.
    for (const char* address : {"127.0.0.1", "0.0.0.0", "", "not an address", "192.0.2.1"})
        EXPECT_FALSE(NetLookup::macAddress(QString::fromLatin1(address))) << address;
}

TEST(NetLookup, LocalAddressIsDottedIpv4WhenFound) {
    const auto address = NetLookup::localAddress();
    if (!address)
        GTEST_SKIP() << "this computer's name does not resolve to an IPv4 address here";
    // The test skips because the result depends on how the machine resolves its own name. The
    // pattern checks only four dot-separated digit runs, not their ranges.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$")).match(*address).hasMatch())
        << address->toStdString();
}

} // namespace
} // namespace zappit
