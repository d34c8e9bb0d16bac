/*
 * Tests for DeviceAddress::candidates, which turns typed host text into an ordered list of device
 * description URLs to try. A bare host gives four known port and path pairs in a fixed order. A
 * typed port is tried with every known path first, and then come the known pairs it does not
 * already cover. A full description URL comes first as given, and text naming no http host gives
 * an empty list.
 */
#include "core/device/device_address.h"

#include <gtest/gtest.h>

namespace zappit {
namespace {

// Spaces around the text are dropped. A host name gets the same list as an address, starting with
// port 52323 and dmr.xml.
TEST(DeviceAddress, TriesTheKnownDescriptionPathsOnTheHostTyped) {
    const QStringList known{"http://10.0.5.20:52323/dmr.xml", "http://10.0.5.20:50001/Ircc.xml",
                            "http://10.0.5.20:8080/description.xml",
                            "http://10.0.5.20/sony/webapi/ssdp/dd.xml"};
    EXPECT_EQ(DeviceAddress::candidates(" 10.0.5.20 "), known);
    EXPECT_EQ(DeviceAddress::candidates("bravia.home").front(), "http://bravia.home:52323/dmr.xml");
}

// A port typed without a document is where the device listens: every known path there first, then
// the known ports.
TEST(DeviceAddress, ATypedPortIsTriedWithEveryKnownPathFirst) {
    // The typed port has no path, so all four known paths are tried there first. Known pairs
    // already in that list are left out: 50001 gives seven URLs because Ircc.xml is there already.
    // Port 80 is written without a number, so the portless known pair is covered and dropped. IPv6
    // hosts keep their brackets.
    const struct {
        const char* typed;
        QStringList urls;
    } cases[] = {
        {"10.0.5.20:8000",
         {"http://10.0.5.20:8000/dmr.xml", "http://10.0.5.20:8000/Ircc.xml",
          "http://10.0.5.20:8000/description.xml", "http://10.0.5.20:8000/sony/webapi/ssdp/dd.xml",
          "http://10.0.5.20:52323/dmr.xml", "http://10.0.5.20:50001/Ircc.xml",
          "http://10.0.5.20:8080/description.xml", "http://10.0.5.20/sony/webapi/ssdp/dd.xml"}},
        // The typed port of a known place: each place once.
        {"http://10.0.5.20:50001",
         {"http://10.0.5.20:50001/dmr.xml", "http://10.0.5.20:50001/Ircc.xml",
          "http://10.0.5.20:50001/description.xml", "http://10.0.5.20:50001/sony/webapi/ssdp/dd.xml",
          "http://10.0.5.20:52323/dmr.xml", "http://10.0.5.20:8080/description.xml",
          "http://10.0.5.20/sony/webapi/ssdp/dd.xml"}},
        // The scheme's own port is the one without a number.
        {"10.0.5.20:80/",
         {"http://10.0.5.20/dmr.xml", "http://10.0.5.20/Ircc.xml", "http://10.0.5.20/description.xml",
          "http://10.0.5.20/sony/webapi/ssdp/dd.xml", "http://10.0.5.20:52323/dmr.xml",
          "http://10.0.5.20:50001/Ircc.xml", "http://10.0.5.20:8080/description.xml"}},
        {"[fd00::7]:61000",
         {"http://[fd00::7]:61000/dmr.xml", "http://[fd00::7]:61000/Ircc.xml",
          "http://[fd00::7]:61000/description.xml", "http://[fd00::7]:61000/sony/webapi/ssdp/dd.xml",
          "http://[fd00::7]:52323/dmr.xml", "http://[fd00::7]:50001/Ircc.xml",
          "http://[fd00::7]:8080/description.xml", "http://[fd00::7]/sony/webapi/ssdp/dd.xml"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DeviceAddress::candidates(QString::fromLatin1(c.typed)), c.urls) << c.typed;
}

// The typed URL is one of the known pairs, so it is listed once with the other three, giving four.
TEST(DeviceAddress, ADescriptionUrlIsTriedFirstAsGiven) {
    const QStringList urls = DeviceAddress::candidates("http://10.0.5.20:52323/dmr.xml");
    ASSERT_EQ(urls.size(), 4);
    EXPECT_EQ(urls.front(), "http://10.0.5.20:52323/dmr.xml");
    EXPECT_EQ(DeviceAddress::candidates("10.0.5.20:61000/desc.xml").front(),
              "http://10.0.5.20:61000/desc.xml");
    // With an empty second argument, only the typed description URL is returned.
    EXPECT_EQ(DeviceAddress::candidates("http://127.0.0.1:4711/Ircc.xml", {}),
              QStringList{"http://127.0.0.1:4711/Ircc.xml"});
}

TEST(DeviceAddress, TextThatNamesNoHostGivesNothing) {
    // Empty or blank text, other schemes, and an http URL with no host all give an empty list.
    for (const char* typed : {"", "   ", "ftp://10.0.5.20/dmr.xml", "http://", "file:///etc/passwd"})
        EXPECT_TRUE(DeviceAddress::candidates(QString::fromLatin1(typed)).isEmpty()) << typed;
}

} // namespace
} // namespace zappit
