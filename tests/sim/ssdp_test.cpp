// Discovery: raw M-SEARCH datagrams over loopback, as any control point sends them.
#include "sim_client.h"
#include "support/sim_device.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <optional>

using namespace zappit;
using namespace zappit::test;

namespace {

// Keeps only this device's answers, so devices of tests running alongside don't change the counts.
std::vector<QMap<QString, QString>> answersFrom(const SimulatedDevice& device, const QString& st) {
    return mSearchAnswersFrom(device.udn(), st);
}

TEST(SimSsdp, AnswersWithItsLocationLikeTheCapturedDevice) {
    SimulatedDevice device;
    // Exactly one answer must come for the IRCC service, with headers matching the captured
    // device.
    const auto answers = answersFrom(device, "urn:schemas-sony-com:service:IRCC:1");
    ASSERT_EQ(answers.size(), 1u);
    const auto& a = answers[0];
    EXPECT_EQ(a["STATUS"], "HTTP/1.1 200 OK");
    EXPECT_EQ(a["LOCATION"], device.descriptionUrl());
    EXPECT_EQ(a["ST"], "urn:schemas-sony-com:service:IRCC:1");
    EXPECT_EQ(a["USN"], device.udn() + "::urn:schemas-sony-com:service:IRCC:1");
    EXPECT_EQ(a["CACHE-CONTROL"], "max-age=1800");
    EXPECT_TRUE(a.contains("EXT"));
    EXPECT_EQ(a["SERVER"], "Linux/2.6 UPnP/1.0 KDL-40CX520/1.7");

    // Searches of tests running beside this one reach the device too.
    const auto searches = device.requests();
    // any_of is used because the log also holds other tests' searches; one matching search
    // answered with 200 is enough.
    EXPECT_TRUE(std::any_of(searches.begin(), searches.end(), [](const sim::LoggedRequest& r) {
        return r.isSearch() && r.path == "*" && r.status == 200 &&
               r.header("ST") == "urn:schemas-sony-com:service:IRCC:1" &&
               r.header("MAN") == "\"ssdp:discover\"";
    }));
}

TEST(SimSsdp, AnswersEverySearchTargetItHasAndNothingElse) {
    SimulatedDevice device; // tv: four services
    // ssdp:all gets one answer per target: root device, UDN, device type and four services, 3 + 4
    // = 7. Targets it lacks get none. A USN is checked only where one is given and an answer came,
    // so a wrong count doesn't also index an empty list.
    const struct {
        QString st;
        size_t answers;
        QString usn;
    } cases[] = {
        {"ssdp:all", 7, {}},
        {"upnp:rootdevice", 1, device.udn() + "::upnp:rootdevice"},
        {device.udn(), 1, device.udn()},
        {"urn:schemas-upnp-org:device:MediaRenderer:1", 1,
         device.udn() + "::urn:schemas-upnp-org:device:MediaRenderer:1"},
        {"urn:schemas-upnp-org:service:AVTransport:1", 1,
         device.udn() + "::urn:schemas-upnp-org:service:AVTransport:1"},
        {"urn:schemas-sony-com:service:ScalarWebAPI:1", 0, {}},
        {"uuid:00000000-0000-0000-0000-000000000000", 0, {}},
    };
    for (const auto& c : cases) {
        const auto answers = answersFrom(device, c.st);
        EXPECT_EQ(answers.size(), c.answers) << c.st.toStdString();
        if (!c.usn.isEmpty() && !answers.empty()) {
            EXPECT_EQ(answers[0]["USN"], c.usn) << c.st.toStdString();
        }
    }
}

TEST(SimSsdp, AnswersWithinItsOwnDelayWhateverTheMaximumWaitAsked) {
    SimulatedDevice device;
    // Past INT_MAX once in milliseconds, negative, and no number at all.
    for (const char* mx : {"3000000", "-5", "soon"}) {
        // mx is sent exactly as given. Searching for the device's own UDN means exactly one answer
        // must arrive within the 450 ms wait.
        const auto answers = mSearch(device.udn(), 450, mx);
        EXPECT_EQ(answers.size(), 1u) << mx;
    }
}

TEST(SimSsdp, TwoDevicesInOneNamespaceEachAnswerForThemselves) {
    SimulatedDevice tv(sim::DeviceKind::Tv);
    SimulatedDevice bd(sim::DeviceKind::Bd);
    // Left unfiltered on purpose: a search for the player's UDN must draw an answer from it alone,
    // pointing at its own description, even with the TV running alongside.
    const auto answers = mSearch(bd.udn());
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0]["LOCATION"], bd.descriptionUrl());
    EXPECT_EQ(answersFrom(tv, "upnp:rootdevice").size(), 1u);
    EXPECT_EQ(answersFrom(bd, "upnp:rootdevice").size(), 1u);
}

// Listens on the SSDP group as a control point does, for NOTIFY messages of one device.
class NotifyListener {
public:
    // Binds port 1900 on all addresses with SO_REUSEADDR and SO_REUSEPORT so the port can be
    // shared with other listeners. It then joins the group on loopback, where the simulators
    // announce. EXPECT records a failed bind or join without stopping the test.
    NotifyListener() {
        socket_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        const int one = 1;
        setsockopt(socket_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        setsockopt(socket_, SOL_SOCKET, SO_REUSEPORT, &one, sizeof one);
        sockaddr_in any{};
        any.sin_family = AF_INET;
        any.sin_port = htons(1900);
        EXPECT_EQ(::bind(socket_, reinterpret_cast<sockaddr*>(&any), sizeof any), 0);
        ip_mreq membership{};
        inet_pton(AF_INET, "239.255.255.250", &membership.imr_multiaddr);
        inet_pton(AF_INET, "127.0.0.1", &membership.imr_interface);
        EXPECT_EQ(setsockopt(socket_, IPPROTO_IP, IP_ADD_MEMBERSHIP, &membership, sizeof membership), 0);
    }
    ~NotifyListener() { ::close(socket_); }

    // The NTS values of the NOTIFY messages with this USN that arrive within waitMs.
    QStringList notifications(const QString& usn, int waitMs = 500) {
        // Polls with the time left and returns what it has gathered when the deadline passes or
        // poll fails. A failed recv is clamped to zero bytes, which gives empty text that matches
        // nothing. The USN must be followed by CR LF, so a longer USN with the same prefix is
        // ignored. The value after the 5 characters of "NTS: " is kept.
        QStringList nts;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now())
                    .count();
            pollfd fd{socket_, POLLIN, 0};
            if (left <= 0 || ::poll(&fd, 1, int(left)) <= 0)
                return nts;
            char buffer[4096];
            const auto n = ::recv(socket_, buffer, sizeof buffer, 0);
            const QString text = QString::fromUtf8(buffer, int(std::max<ssize_t>(n, 0)));
            if (text.startsWith("NOTIFY") && text.contains("USN: " + usn + "\r\n"))
                for (const auto& line : text.split("\r\n"))
                    if (line.startsWith("NTS: "))
                        nts << line.mid(5);
        }
    }

private:
    // Stays -1 only until the constructor opens the socket.
    int socket_ = -1;
};

TEST(SimSsdp, SaysAliveAtStartAndByebyeAtStop) {
    // The listener exists before the device, so the alive message sent at start is not missed.
    NotifyListener listener;
    // in_place builds the device now, and reset() destroys it mid-test, which must send byebye.
    // Each check expects exactly one message for the rootdevice USN within 500 ms.
    std::optional<SimulatedDevice> device(std::in_place);
    const QString usn = device->udn() + "::upnp:rootdevice";
    EXPECT_EQ(listener.notifications(usn), QStringList{"ssdp:alive"});
    device.reset();
    EXPECT_EQ(listener.notifications(usn), QStringList{"ssdp:byebye"});
}

} // namespace
