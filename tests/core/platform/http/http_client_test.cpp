/*
 * Drives HttpClient::get and post against real servers on the loopback address. These are an
 * httplib server run by LocalServer, a bare socket that records the raw request, and
 * FaultyHttpServer for answers that are slow, huge, broken or compressed. Failures reach the tests
 * as zappit::Error, and errorOf turns one into its text so the exact wording can be compared. The
 * tests fix which headers go out, how redirects and credentials are handled, that any status comes
 * back as a response, and that time and size limits end a request within bounds.
 */
#include "core/platform/error.h"
#include "core/platform/http/http_client.h"
#include "support/compression_bomb.h"
#include "support/faulty_http_server.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string_view>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using zappit::HttpClient;
using zappit::HttpLimits;

namespace {

using Clock = std::chrono::steady_clock;

// A server on a free loopback port, run on its own thread for the length of one test.
class LocalServer {
public:
    LocalServer() {
        port_ = server.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server.listen_after_bind(); });
        // stop() is lost on a server that is not running yet, and the join would wait for ever.
        for (int i = 0; i < 500 && !server.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Releasing first lets any handler held in stall() return, so stop() and the join do not wait
    // out its 10 s.
    ~LocalServer() {
        release();
        server.stop();
        thread_.join();
    }
    QString url(const char* path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(path);
    }
    int port() const { return port_; }

    // Holds a handler until the test ends (or 10 s pass), like a device that accepted and went quiet.
    void stall() {
        std::unique_lock lock(mutex_);
        // done_ never goes back to false, so a stall after release returns at once.
        released_.wait_for(lock, std::chrono::seconds(10), [this] { return done_; });
    }
    void release() {
        {
            std::lock_guard lock(mutex_);
            // The flag is set under the lock so a waiter cannot miss the change between its check
            // and its wait.
            done_ = true;
        }
        released_.notify_all();
    }

    // Public so each test can register its handlers before it makes requests.
    httplib::Server server;

private:
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable released_;
    bool done_ = false;
};

// Returns an empty string when the request succeeds. Only zappit::Error is caught, so any other
// exception ends the test.
QString errorOf(const QString& url, const HttpLimits& limits = {}) {
    try {
        HttpClient::get(url, {}, limits);
    } catch (const zappit::Error& e) {
        return e.text();
    }
    return QString();
}

TEST(HttpClient, SendsHeadersAndReturnsBodyAsXml) {
    LocalServer local;
    httplib::Headers seen;
    // The handler copies the request headers; they are read only after get has returned the
    // answer.
    local.server.Get("/getRemoteCommandList", [&](const httplib::Request& req, httplib::Response& res) {
        seen = req.headers;
        res.set_content("<remoteCommandList><command name=\"Power\"/></remoteCommandList>", "text/xml");
    });
    const auto response = HttpClient::get(local.url("/getRemoteCommandList"),
                                          {{"X-CERS-DEVICE-ID", "TVSideView:00-1a-2b-3c-4d-5e"},
                                           {"X-CERS-DEVICE-INFO", "Zappit_001a2b3c4d5e"}});
    EXPECT_EQ(response.status, 200);
    // xml() parses the body, and the first command element's name attribute must come through.
    EXPECT_EQ(response.xml().elementsByTagName("command").at(0).attribute("name"), "Power");
    ASSERT_EQ(seen.count("X-CERS-DEVICE-ID"), 1u);
    EXPECT_EQ(seen.find("X-CERS-DEVICE-ID")->second, "TVSideView:00-1a-2b-3c-4d-5e");
}

// cpp-httplib drops headers with empty values, so this one reads the request as it came over the wire.
TEST(HttpClient, EmptyHeaderValueStillGoesOut) {
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Port 0 lets the kernel choose a free port, which getsockname reads back after bind.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 1), 0);
    // accept() and recv() give up after a while should the request never come.
    const timeval bound{5, 0};
    ::setsockopt(listener, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    std::string request;
    // Reads, at most 16 times, until the blank line that ends the headers, then sends an empty 200
    // and closes. On an accept timeout it returns without answering.
    std::thread server([&] {
        const int client = ::accept(listener, nullptr, nullptr);
        if (client < 0)
            return;
        ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
        char buffer[4096];
        for (int reads = 0; reads < 16 && request.find("\r\n\r\n") == std::string::npos; ++reads) {
            const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
            if (got <= 0)
                break;
            request.append(buffer, size_t(got));
        }
        // sizeof counts the terminating NUL, hence the - 1.
        const char answer[] = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        (void)::send(client, answer, sizeof answer - 1, 0);
        ::close(client);
    });
    const QString url = QStringLiteral("http://127.0.0.1:%1/getText?text=1").arg(ntohs(address.sin_port));
    HttpLimits limits;
    // A 2 s bound keeps the client from waiting long if the server thread never answers.
    limits.totalTimeoutMs = 2000;
    EXPECT_EQ(
        HttpClient::get(url, {{"X-CERS-DEVICE-ID", ""}, {"X-CERS-DEVICE-INFO", "Zappit_"}}, limits).status,
        200);
    // Joined before the request text is inspected, because the server thread writes it.
    server.join();
    ::close(listener);
    // The empty value goes out as the name and a colon with nothing after them.
    EXPECT_NE(request.find("\r\nX-CERS-DEVICE-ID:\r\n"), std::string::npos) << request;
    EXPECT_NE(request.find("\r\nX-CERS-DEVICE-INFO: Zappit_\r\n"), std::string::npos) << request;
}

TEST(HttpClient, HeaderThatWouldSplitTheRequestIsRefused) {
    LocalServer local;
    int requests = 0;
    local.server.Get("/getText", [&](const httplib::Request&, httplib::Response&) { ++requests; });
    // A CR LF in a value, a line feed in a name, or an empty name must each throw before anything
    // is sent, so the request count stays 0.
    const zappit::HttpHeaders cases[] = {
        {{"X-CERS-DEVICE-INFO", "Zappit_\r\nX-Injected: 1"}},
        {{"X-CERS-DEVICE-ID\nX-Injected", "1"}},
        {{"", "value"}},
    };
    for (const auto& headers : cases) {
        EXPECT_THROW(HttpClient::get(local.url("/getText"), headers), zappit::Error);
    }
    EXPECT_EQ(requests, 0);
}

TEST(HttpClient, AnyStatusIsAResponse) {
    LocalServer local;
    local.server.Get("/sendText", [](const httplib::Request&, httplib::Response& res) { res.status = 406; });
    // No handler for /missing: the server's own 404 page.
    const auto missing = HttpClient::get(local.url("/missing"));
    EXPECT_EQ(missing.status, 404);
    // The server's 404 page is not XML, so xml() gives an empty document rather than an error.
    EXPECT_TRUE(missing.xml().isEmpty());
    // A status of 406 is returned, not thrown.
    EXPECT_EQ(HttpClient::get(local.url("/sendText?text=a")).status, 406);
}

TEST(HttpClient, FollowsAFewRedirectsButNeverOffTheWeb) {
    LocalServer local;
    local.server.Get("/text", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<text>on screen</text>", "text/xml");
    });
    local.server.Get("/moved",
                     [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/text"); });
    local.server.Get("/loop",
                     [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    local.server.Get("/local", [](const httplib::Request&, httplib::Response& res) {
        res.set_redirect("file:///etc/passwd");
    });
    // /moved is followed to /text; finalUrl then names /text, while a direct request keeps its own
    // URL.
    EXPECT_EQ(HttpClient::get(local.url("/moved")).xml().elementsByTagName("text").at(0).firstChildText(),
              "on screen");
    // Where the answer came from, so that a cookie can be judged by its host.
    EXPECT_EQ(HttpClient::get(local.url("/moved")).finalUrl, local.url("/text"));
    EXPECT_EQ(HttpClient::get(local.url("/text")).finalUrl, local.url("/text"));
    // /loop redirects to itself, so the client gives up after a bounded number of hops, and the
    // message names the URL first asked for.
    EXPECT_EQ(errorOf(local.url("/loop")),
              QStringLiteral("Cannot request %1: too many redirects").arg(local.url("/loop")));
    EXPECT_FALSE(errorOf(local.url("/local")).isEmpty());
}

TEST(HttpClient, CredentialsFollowARedirectOnlyToTheSameOrigin) {
    LocalServer device;
    // Two servers on different ports, so they share a host but are different origins.
    LocalServer elsewhere;
    std::mutex mutex;
    // Handlers of both servers run on their own threads, so the record is guarded by the mutex.
    std::vector<std::pair<std::string, httplib::Headers>> seen;
    const auto record = [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        seen.emplace_back(req.path, req.headers);
        res.set_content("{}", "application/json");
    };
    device.server.Get("/here", record);
    elsewhere.server.Get("/there", record);
    device.server.Get("/same",
                      [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/here"); });
    const std::string away = "http://127.0.0.1:" + std::to_string(elsewhere.port()) + "/there";
    // The 303 from a POST lands on a GET-only handler, so the 200 below shows the redirect was
    // followed with GET.
    device.server.Post("/away",
                       [&](const httplib::Request&, httplib::Response& res) { res.set_redirect(away, 303); });
    device.server.Get("/loop",
                      [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });

    const zappit::HttpHeaders credentials{
        {"Cookie", "auth=secret"}, {"X-Auth-PSK", "key"}, {"X-Other", "kept"}};
    // A same-origin redirect: Cookie and X-Auth-PSK both arrive at /here.
    EXPECT_EQ(HttpClient::get(device.url("/same"), credentials).status, 200);
    const zappit::HttpResponse moved =
        HttpClient::post(device.url("/away"), "{}", "application/json", credentials);
    EXPECT_EQ(moved.status, 200);
    // finalUrl is the other server's URL.
    EXPECT_EQ(moved.finalUrl, QString::fromStdString(away));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].first, "/here");
    EXPECT_EQ(seen[0].second.find("Cookie")->second, "auth=secret");
    EXPECT_EQ(seen[0].second.find("X-Auth-PSK")->second, "key");
    EXPECT_EQ(seen[1].first, "/there");
    EXPECT_EQ(seen[1].second.count("Cookie"), 0u) << "another port is another origin";
    EXPECT_EQ(seen[1].second.count("X-Auth-PSK"), 0u);
    // X-Other is not dropped and follows the redirect to the other origin.
    EXPECT_EQ(seen[1].second.find("X-Other")->second, "kept");
    // The redirect loop ends with the same error when credentials are sent.
    try {
        HttpClient::get(device.url("/loop"), credentials);
        ADD_FAILURE() << "a redirect loop was followed for ever";
    } catch (const zappit::Error& error) {
        EXPECT_EQ(error.text(),
                  QStringLiteral("Cannot request %1: too many redirects").arg(device.url("/loop")));
    }
}

TEST(HttpClient, PostSendsTheJsonAndReturnsTheCookies) {
    LocalServer local;
    // The handler echoes the content type and the body, and sets one cookie that must come back in
    // setCookies as the raw header value.
    local.server.Post("/sony/accessControl", [](const httplib::Request& req, httplib::Response& res) {
        res.set_header("Set-Cookie", "auth=abc; path=/sony/; max-age=60");
        res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
    });
    const auto answer = HttpClient::post(local.url("/sony/accessControl"), R"({"id":1})", "application/json");
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, QByteArray(R"(application/json|{"id":1})"));
    EXPECT_EQ(answer.setCookies, QList<QByteArray>{"auth=abc; path=/sony/; max-age=60"});
}

TEST(HttpClient, ServerThatNeverAnswersTimesOutWithinTheBound) {
    LocalServer local;
    // The handler stalls for up to 10 s, so the 300 ms limit must end the request long before,
    // within 2 s.
    local.server.Get("/slow", [&](const httplib::Request&, httplib::Response&) { local.stall(); });
    HttpLimits limits;
    limits.totalTimeoutMs = 300;
    const auto start = Clock::now();
    const QString text = errorOf(local.url("/slow"), limits);
    const auto elapsed = Clock::now() - start;
    EXPECT_EQ(text, QStringLiteral("Timed out after 300 ms requesting %1").arg(local.url("/slow")));
    EXPECT_LT(elapsed, std::chrono::milliseconds(2000));
}

TEST(HttpClient, AnswerOverTheSizeCapIsAnError) {
    LocalServer local;
    local.server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
        // 200 KiB with a Content-Length, twice the 100 KiB cap set below.
        res.set_content(std::string(200 * 1024, 'x'), "text/plain");
    });
    // Without a length up front: an answer that streams on and on.
    local.server.Get("/endless", [](const httplib::Request&, httplib::Response& res) {
        // Sends 64 KiB chunks until 64 MiB have gone or a write fails; returning false ends the
        // stream.
        res.set_chunked_content_provider("text/xml", [](size_t offset, httplib::DataSink& sink) {
            static const std::string chunk(64 * 1024, '<');
            return offset < 64u * 1024 * 1024 && sink.write(chunk.data(), chunk.size());
        });
    });
    HttpLimits limits;
    // 100 × 1024 = 102400, the figure that appears in the message.
    limits.maxResponseBytes = 100 * 1024;
    // A URL's own % signs are part of the text, never places for the figures.
    for (const char* path : {"/big", "/endless", "/big?part=%2F2"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(errorOf(local.url(path), limits),
                  QStringLiteral("Answer from %1 is larger than 102400 bytes").arg(local.url(path)));
    }
    // At the cap exactly, the answer is whole.
    limits.maxResponseBytes = 200 * 1024;
    EXPECT_EQ(HttpClient::get(local.url("/big"), {}, limits).body.size(), 200 * 1024);
}

struct AnswerFault {
    const char* what;
    zappit::test::FaultyHttpServer::Fault fault;
    qint64 hugeBytes;
    std::chrono::milliseconds delay;
    // The start of the error's text, or nothing for an answer that arrives whole.
    const char* error;
};

TEST(HttpClient, SlowHugeOrBrokenAnswersEndWithinTheBoundsOfTimeAndSize) {
    using Fault = zappit::test::FaultyHttpServer::Fault;
    // 1536 MiB, that is 1.5 GiB.
    constexpr qint64 kHuge = 1536LL * 1024 * 1024;
    const AnswerFault faults[] = {
        {"slow but correct", Fault::Slow, 0, std::chrono::milliseconds(800), nullptr},
        {"one byte every 500 ms", Fault::Drip, 0, {}, "Timed out after 2000 ms"},
        {"1.5 GB announced", Fault::HugeAnnounced, kHuge, {}, "Answer from"},
        {"1.5 GB in chunks", Fault::HugeChunked, kHuge, {}, "Answer from"},
        {"1.5 GB until the connection closes", Fault::HugeUnannounced, kHuge, {}, "Answer from"},
        {"a reset half-way", Fault::ResetMidway, 0, {}, ""},
        {"10 MB of headers", Fault::HugeHeaders, 0, {}, ""},
    };
    const QByteArray body = "<root><answer>whole</answer></root>";
    HttpLimits limits;
    limits.totalTimeoutMs = 2000;
    // A fresh server for each fault. The elapsed time must stay within the timeout plus 500 ms,
    // and bytesSent below 64 MiB shows the client stopped reading long before a huge body ended.
    for (const AnswerFault& f : faults) {
        SCOPED_TRACE(f.what);
        zappit::test::FaultyHttpServer server(f.fault, body, f.hugeBytes, f.delay);
        ASSERT_TRUE(server.ready());
        const auto start = Clock::now();
        const QString text = errorOf(server.url("/doc.xml"), limits);
        EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(limits.totalTimeoutMs + 500));
        // An empty prefix accepts any non-empty error text. For a whole answer, the body is
        // fetched a second time to compare it.
        if (f.error)
            EXPECT_TRUE(!text.isEmpty() && text.startsWith(QString::fromUtf8(f.error))) << text.toStdString();
        else
            EXPECT_EQ(HttpClient::get(server.url("/doc.xml"), {}, limits).body, body);
        EXPECT_LT(server.bytesSent(), 64 * 1024 * 1024);
    }
}

// Nothing is asked for or inflated: a compressed answer (1.5 MB on the wire, 1.5 GB inflated, well
// under the cap as it arrives) is refused whole, and a plain one that says so is read.
TEST(HttpClient, EncodedAnswersAreRefusedAndNeverInflated) {
    using Fault = zappit::test::FaultyHttpServer::Fault;
    constexpr qint64 kInflated = 1536LL * 1024 * 1024;
    const QByteArray document = "<root><answer>whole</answer></root>";
    const struct {
        const char* encoding;
        Fault framing;
    } answers[] = {
        {"gzip", Fault::EncodedAnnounced},     {"gzip", Fault::EncodedChunked},
        {"deflate", Fault::EncodedAnnounced},  {"deflate", Fault::EncodedChunked},
        {"identity", Fault::EncodedAnnounced}, {"identity", Fault::EncodedChunked},
    };
    for (const auto& answer : answers) {
        // Identity answers carry the plain document and must be read; gzip and deflate carry
        // compressionBomb output and must be refused with the exact message within 2 s.
        const bool plain = std::string_view(answer.encoding) == "identity";
        SCOPED_TRACE(std::string(answer.encoding) +
                     (answer.framing == Fault::EncodedChunked ? " chunked" : ""));
        zappit::test::FaultyHttpServer server(
            answer.framing,
            plain ? document : zappit::test::compressionBomb(answer.encoding, document, kInflated), 0, {},
            answer.encoding);
        ASSERT_TRUE(server.ready());
        const QString url = server.url("/doc.xml");
        const auto start = Clock::now();
        if (plain)
            EXPECT_EQ(HttpClient::get(url).body, document);
        else
            EXPECT_EQ(errorOf(url),
                      QStringLiteral("Answer from %1 is encoded (%2); only a plain answer is read")
                          .arg(url, QString::fromLatin1(answer.encoding)));
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
        // No Accept-Encoding header may be sent; toLower makes the check ignore case.
        EXPECT_FALSE(server.lastRequest().toLower().contains("accept-encoding"))
            << server.lastRequest().toStdString();
    }
}

TEST(HttpClient, UnreachableOrForbiddenUrlsAreErrors) {
    // The server is destroyed at the end of this block, so nothing listens on its port any more
    // and the connection fails.
    int closedPort = 0;
    {
        LocalServer gone;
        closedPort = gone.port();
    }
    const QString refused = QStringLiteral("http://127.0.0.1:%1/register").arg(closedPort);
    EXPECT_TRUE(errorOf(refused).startsWith("Cannot connect to " + refused))
        << errorOf(refused).toStdString();

    // A URL read from a device document must never make us read a local file or speak another protocol;
    // an empty base URL leaves a bare path.
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "/getRemoteCommandList", ""}) {
        // Each of these URLs must give some error text.
        SCOPED_TRACE(url);
        EXPECT_FALSE(errorOf(QString::fromUtf8(url)).isEmpty());
    }
    EXPECT_EQ(errorOf("file:///etc/passwd"),
              "Cannot request file:///etc/passwd: not an http:// or https:// URL");
}

} // namespace
