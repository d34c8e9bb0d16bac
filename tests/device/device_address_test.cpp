/*
 * Checks DeviceAddress::candidates, which turns typed text into the description URLs to try. A
 * bare host gets four known paths in a fixed order, a full description URL is tried first, and
 * text that names no host gives an empty list.
 */
#include "device/device_address.h"

#include <gtest/gtest.h>

namespace zappit {
namespace {

TEST(DeviceAddress, TriesTheKnownDescriptionPathsOnTheHostTyped) {
    const QStringList known{"http://10.0.5.20:52323/dmr.xml", "http://10.0.5.20:50001/Ircc.xml",
                            "http://10.0.5.20:8080/description.xml",
                            "http://10.0.5.20/sony/webapi/ssdp/dd.xml"};
    // Surrounding spaces are trimmed, and a port with no path gives the same list as the bare
    // host.
    EXPECT_EQ(DeviceAddress::candidates(" 10.0.5.20 "), known);
    // A port without a document says nothing about where the description is.
    EXPECT_EQ(DeviceAddress::candidates("10.0.5.20:80"), known);
    // A host name is used as typed, with the same first path.
    EXPECT_EQ(DeviceAddress::candidates("bravia.home").front(), "http://bravia.home:52323/dmr.xml");
}

TEST(DeviceAddress, ADescriptionUrlIsTriedFirstAsGiven) {
    const QStringList urls = DeviceAddress::candidates("http://10.0.5.20:52323/dmr.xml");
    // Four URLs: the given one, followed by known paths.
    ASSERT_EQ(urls.size(), 4);
    EXPECT_EQ(urls.front(), "http://10.0.5.20:52323/dmr.xml");
    EXPECT_EQ(DeviceAddress::candidates("10.0.5.20:61000/desc.xml").front(),
              "http://10.0.5.20:61000/desc.xml");
    // With an empty second argument only the given URL remains; no known paths are added.
    EXPECT_EQ(DeviceAddress::candidates("http://127.0.0.1:4711/Ircc.xml", {}),
              QStringList{"http://127.0.0.1:4711/Ircc.xml"});
}

TEST(DeviceAddress, TextThatNamesNoHostGivesNothing) {
    // Empty text, blanks, non-http schemes and a URL without a host all give nothing.
    for (const char* typed : {"", "   ", "ftp://10.0.5.20/dmr.xml", "http://", "file:///etc/passwd"})
        EXPECT_TRUE(DeviceAddress::candidates(QString::fromLatin1(typed)).isEmpty()) << typed;
}

} // namespace
} // namespace zappit
