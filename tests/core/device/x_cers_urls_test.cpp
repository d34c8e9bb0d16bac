/*
 * Checks how the base URL for registration is derived from a parsed action list, and how the two
 * registration URLs and the client identity are built from a MAC address. The base is the register
 * action's url with its last path segment cut off. When that action cannot be used, it falls back
 * to the directory of the list's own URL. Each registration URL is then appended to that base,
 * carrying the identity's name and id.
 */
#include "core/device/client_identity.h"
#include "core/device/x_cers_urls.h"

#include <gtest/gtest.h>

namespace zappit {
namespace {

const QString listUrl = QStringLiteral("http://127.0.0.1:80/cers/ActionList.xml");

// "Register" does not match the lower-case name. A nameless action before register also sends the
// result back to the list's directory, and a url with no slash yields an empty base.
TEST(XCersUrls, BaseUrlFromActionList) {
    const struct {
        const char* name;
        QByteArray list;
        QString base;
    } cases[] = {
        {"register not first",
         R"(<actionList><action name="getText" url="http://h:80/other/getText"/>
            <action name="register" url="http://h:80/cers/api/register"/></actionList>)",
         "http://h:80/cers/api"},
        {"register directly under the host",
         R"(<actionList><action name="register" url="http://h:50002/register"/></actionList>)",
         "http://h:50002"},
        {"no action named register: the first",
         R"(<actionList><action name="getText" url="http://h/a/getText"/>
            <action name="Register" url="http://h/b/register"/></actionList>)",
         "http://h/a"},
        {"register without url: the list's own", R"(<actionList><action name="register"/></actionList>)",
         "http://127.0.0.1:80/cers"},
        {"action without name: the list's own",
         R"(<actionList><action url="http://h/x/y"/><action name="register" url="http://h/a/register"/></actionList>)",
         "http://127.0.0.1:80/cers"},
        {"empty list", "<actionList/>", "http://127.0.0.1:80/cers"},
        {"not XML", "<html>404", "http://127.0.0.1:80/cers"},
        {"url without slash", R"(<actionList><action name="register" url="register"/></actionList>)", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(XCersUrls::baseUrlFromActionList(XmlDocument::parse(c.list), listUrl), c.base) << c.name;
}

// The colon in the device id is percent-encoded as %3A. The first form puts register in the path;
// the second puts it in an action query.
TEST(XCersUrls, RegistrationUrls) {
    const ClientIdentity identity = ClientIdentity::fromMac(QStringLiteral("00-1a-2b-3c-4d-5e"));
    EXPECT_EQ(XCersUrls::firstRegistrationUrl(QStringLiteral("B"), identity.name, identity.id),
              QStringLiteral("B/"
                             "register?name=Zappit_001a2b3c4d5e&registrationType=initial&deviceId=TVSideView%"
                             "3A00-1a-2b-3c-4d-5e"));
    EXPECT_EQ(XCersUrls::secondRegistrationUrl(QStringLiteral("B"), identity.name, identity.id),
              QStringLiteral("B/?action=register&name=Zappit_001a2b3c4d5e&registrationType=initial&deviceId="
                             "TVSideView%3A00-1a-2b-3c-4d-5e"));
}

TEST(ClientIdentity, FromMac) {
    const ClientIdentity known = ClientIdentity::fromMac(QStringLiteral("00-1a-2b-3c-4d-5e"));
    EXPECT_EQ(known.id, QStringLiteral("TVSideView:00-1a-2b-3c-4d-5e"));
    EXPECT_EQ(known.name, QStringLiteral("Zappit_001a2b3c4d5e"));
    // With no MAC, the id is a fixed string and the name is the bare prefix.
    const ClientIdentity unknown = ClientIdentity::fromMac({});
    EXPECT_EQ(unknown.id, QStringLiteral("quab:37365330-A7Y5-04BE-6W0M-6H3U7M0H0Z6N"));
    EXPECT_EQ(unknown.name, QStringLiteral("Zappit_"));
}

} // namespace
} // namespace zappit
