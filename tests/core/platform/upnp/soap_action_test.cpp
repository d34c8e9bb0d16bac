/*
 * These tests check a SOAP action client against an HTTP server on loopback that runs on its own
 * thread. Each test builds a ControlServer with a script that shapes the answer, points a
 * SoapActionClient at its url and invokes X_SendIRCC. It then checks either the request the server
 * recorded or the UpnpError the client threw. The server records the last request, the set of
 * client ports and a request count under one mutex, so a test can tell whether several presses
 * shared one connection. sendError turns an expected failure into the error value and fails the
 * test if the call succeeds.
 */
#include "core/platform/upnp/soap_action.h"
#include "support/compression_bomb.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

using namespace std::chrono_literals;
using zappit::SoapActionClient;
using zappit::UpnpError;

namespace {

using Clock = std::chrono::steady_clock;
// The same string becomes the prefix of the SOAPACTION header and the u: namespace of the action
// element, as the expected request in the first test shows.
constexpr const char* kIrccType = "urn:schemas-sony-com:service:IRCC:1";

// A successful answer with an empty X_SendIRCCResponse; answerOk serves it with the same
// quoted-charset content type that the client itself sends.
const std::string kOkAnswer = R"(<?xml version="1.0"?>
<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/"
    s:encodingStyle="http://schemas.xmlsoap.org/soap/encoding/">
  <s:Body><u:X_SendIRCCResponse xmlns:u="urn:schemas-sony-com:service:IRCC:1"></u:X_SendIRCCResponse></s:Body>
</s:Envelope>)";

// The detail is spliced in verbatim, so fault("") gives a Fault with no detail element; the tests
// expect the client to report that as an HTTP status without a UPnP error.
std::string fault(const std::string& detail) {
    return R"(<?xml version="1.0"?>
<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/"
    s:encodingStyle="http://schemas.xmlsoap.org/soap/encoding/">
  <s:Body><s:Fault><faultcode>s:Client</faultcode><faultstring>UPnPError</faultstring>)" +
           detail + "</s:Fault></s:Body></s:Envelope>";
}

// A control URL on loopback that answers as the test scripts it and notes what reached it and over
// which connection (told apart by the client's port).
class ControlServer {
public:
    using Script = std::function<void(const httplib::Request&, httplib::Response&)>;

    // The keep-alive timeout decides when the server drops an idle connection; the connection
    // tests pass 1 s to force a drop. A count of 100 lets a whole burst of presses reuse one
    // connection.
    explicit ControlServer(Script script, time_t keepAliveSeconds = 5) : script_(std::move(script)) {
        server_.set_keep_alive_timeout(keepAliveSeconds);
        server_.set_keep_alive_max_count(100);
        server_.set_tcp_nodelay(true);
        // The request is recorded before the script runs, so a script that sleeps still leaves its
        // request counted and visible through last().
        server_.Post("/IRCC", [this](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard lock(mutex_);
                last_ = req;
                // Each TCP connection from the client arrives from its own local port, so the
                // number of distinct ports counts the connections.
                ports_.insert(req.remote_port);
                ++requests_;
            }
            script_(req, res);
        });
        // The socket is bound before the thread starts, so url() has the port right away, even
        // before the listen loop runs.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Polls at most 500 times 10 ms, about 5 s, until the listen loop runs, and then goes on
        // regardless.
        for (int i = 0; i < 500 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(10ms);
    }
    // stop() ends listen_after_bind, which the join needs in order to return; the order of these
    // two lines matters.
    ~ControlServer() {
        server_.stop();
        thread_.join();
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/IRCC").arg(port_); }
    httplib::Request last() const {
        std::lock_guard lock(mutex_);
        return last_;
    }
    size_t connections() const {
        std::lock_guard lock(mutex_);
        return ports_.size();
    }
    int requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    Script script_;
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    httplib::Request last_;
    std::set<int> ports_;
    int requests_ = 0;
};

void answerOk(const httplib::Request&, httplib::Response& res) {
    res.set_content(kOkAnswer, "text/xml; charset=\"utf-8\"");
}

// Returns the UpnpError the client threw. If invoke returns normally, it records a failure and
// returns code -1 with text "none", so the caller's expectations fail as well.
UpnpError sendError(SoapActionClient& client, const QString& code = "AAAAAQAAAAEAAAASAw==") {
    try {
        client.invoke("X_SendIRCC", {{"IRCCCode", code}});
    } catch (const UpnpError& e) {
        return e;
    }
    ADD_FAILURE() << "X_SendIRCC succeeded";
    return UpnpError(-1, "none");
}

TEST(SoapAction, SendsTheEnvelopeAndHeadersOfAUpnpControlPoint) {
    ControlServer server(answerOk);
    SoapActionClient client(server.url(), kIrccType);
    // Markup in a value is escaped, not taken as part of the envelope.
    ASSERT_NO_THROW(client.invoke("X_SendIRCC", {{"IRCCCode", "<&>\"'"}, {"Second", "AAAA=="}}));

    const httplib::Request request = server.last();
    EXPECT_EQ(request.get_header_value("Content-Type"), "text/xml; charset=\"utf-8\"");
    // The SOAPACTION value must be quoted and must join the service type and action name with '#'.
    EXPECT_EQ(request.get_header_value("SOAPACTION"), "\"urn:schemas-sony-com:service:IRCC:1#X_SendIRCC\"");
    EXPECT_FALSE(request.has_header("Expect"));
    // Each of the five markup characters turns into its entity, and the arguments appear in the
    // order they were given.
    EXPECT_EQ(request.body, "<?xml version=\"1.0\"?>\n"
                            "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                            "s:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"><s:Body>"
                            "<u:X_SendIRCC xmlns:u=\"urn:schemas-sony-com:service:IRCC:1\">"
                            "<IRCCCode>&lt;&amp;&gt;&quot;&apos;</IRCCCode><Second>AAAA==</Second>"
                            "</u:X_SendIRCC></s:Body></s:Envelope>\n");
}

TEST(SoapAction, NamesThatWouldBreakTheRequestAreRefusedUnsent) {
    ControlServer server(answerOk);
    // Each row breaks the request in a different way. A CR LF in the service type would add a
    // header, a quote in the action would close the quoted SOAPACTION, markup in an argument name
    // would break its element, and the action name is empty.
    for (const auto& [type, action, argument] : std::vector<std::tuple<QString, QString, QString>>{
             {"urn:x:service:IRCC:1\r\nX-Injected: 1", "X_SendIRCC", "IRCCCode"},
             {kIrccType, "X_Send\"IRCC", "IRCCCode"},
             {kIrccType, "X_SendIRCC", "IRCC><x"},
             {kIrccType, "", "IRCCCode"}}) {
        SCOPED_TRACE(action.toStdString() + " / " + argument.toStdString());
        SoapActionClient client(server.url(), type);
        try {
            client.invoke(action, {{argument, "AAAA"}});
            ADD_FAILURE() << "sent";
        } catch (const UpnpError& e) {
            EXPECT_EQ(e.code(), 0);
            EXPECT_TRUE(e.text().contains(" failed: invalid")) << e.text().toStdString();
        }
    }
    // Every one of the refusals happened in the client: the server saw no request at all.
    EXPECT_EQ(server.requests(), 0);
}

TEST(SoapAction, ABurstOfPressesSharesOneConnection) {
    ControlServer server([](const httplib::Request& req, httplib::Response& res) {
        if (req.body.find("REFUSED") == std::string::npos)
            return answerOk(req, res);
        res.status = 500;
        res.set_content(fault("<detail><UPnPError><errorCode>800</errorCode></UPnPError></detail>"),
                        "text/xml");
    });
    SoapActionClient client(server.url(), kIrccType);
    for (int i = 0; i < 5; ++i)
        ASSERT_NO_THROW(client.invoke("X_SendIRCC", {{"IRCCCode", "AAAAAQAAAAEAAAASAw=="}}));
    // A fault answer leaves the connection in use as well.
    EXPECT_EQ(sendError(client, "REFUSED").code(), 800);
    ASSERT_NO_THROW(client.invoke("X_SendIRCC", {{"IRCCCode", "AAAAAQAAAAEAAAASAw=="}}));
    // Five successes, one fault and one more success add up to 7 requests, all of them from a
    // single client port.
    EXPECT_EQ(server.requests(), 7);
    EXPECT_EQ(server.connections(), 1u);
}

TEST(SoapAction, APressAfterTheDeviceClosedTheIdleConnectionStillArrives) {
    // Devices close an idle connection after a second or so; the next press must not fail for it.
    ControlServer server(answerOk, 1);
    SoapActionClient client(server.url(), kIrccType);
    ASSERT_NO_THROW(client.invoke("X_SendIRCC", {{"IRCCCode", "AAAAAQAAAAEAAAASAw=="}}));
    // 1500 ms is longer than the 1 s keep-alive passed above, so the server has closed the
    // connection; the second press must open a new one, hence two connections.
    std::this_thread::sleep_for(1500ms);
    EXPECT_NO_THROW(client.invoke("X_SendIRCC", {{"IRCCCode", "AAAAAQAAAAEAAAATAw=="}}));
    EXPECT_EQ(server.requests(), 2);
    EXPECT_EQ(server.connections(), 2u);
}

TEST(SoapAction, AnswersOtherThanSuccessBecomeUpnpErrors) {
    struct Case {
        const char* name;
        int status;
        std::string body;
        int code;
        QString text;
    };
    // Only a UPnPError with an errorCode gives a code other than 0. With a code alone, as in 401,
    // the expected text takes its description from the client. A 200 answer carrying a fault is
    // not a response to this action. The last row is one byte over the default cap.
    const std::vector<Case> cases{
        {"fault with detail", 500,
         fault("<detail><UPnPError xmlns=\"urn:schemas-upnp-org:control-1-0\"><errorCode>800</errorCode>"
               "<errorDescription>Cannot accept the IRCC Code</errorDescription></UPnPError></detail>"),
         800, "UPnP error 800: Cannot accept the IRCC Code"},
        {"fault with a code only", 500,
         fault("<detail><UPnPError><errorCode>401</errorCode></UPnPError></detail>"), 401,
         "UPnP error 401: Internal Server Error"},
        {"fault without detail", 500, fault(""), 0,
         "X_SendIRCC failed: the device answered HTTP status 500 without a UPnP error"},
        {"error page", 500, "<html><body>Internal error</body></html>", 0,
         "X_SendIRCC failed: the device answered HTTP status 500 without a UPnP error"},
        {"not registered", 403, "", 0, "X_SendIRCC failed: the device answered HTTP status 403"},
        {"busy", 503, "", 0, "X_SendIRCC failed: the device answered HTTP status 503"},
        {"garbage", 200, "\x01 not xml", 0, "X_SendIRCC failed: the device's answer is not a SOAP response"},
        {"another action's answer", 200, fault(""), 0,
         "X_SendIRCC failed: the device's answer is not a SOAP response"},
        {"too large", 200, std::string(SoapActionClient::kDefaultMaxAnswerBytes + 1, ' ') + kOkAnswer, 0,
         QStringLiteral("X_SendIRCC failed: the answer is larger than %1 bytes")
             .arg(SoapActionClient::kDefaultMaxAnswerBytes)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The server is destroyed at the end of each iteration, so the c captured by reference
        // stays valid for as long as the script can run.
        ControlServer server([&c](const httplib::Request&, httplib::Response& res) {
            res.status = c.status;
            res.set_content(c.body, "text/xml");
        });
        SoapActionClient client(server.url(), kIrccType);
        const UpnpError error = sendError(client);
        EXPECT_EQ(error.code(), c.code);
        EXPECT_EQ(error.text(), c.text);
    }
}

TEST(SoapAction, AnswerTooLargeWithoutLengthIsCutOff) {
    // Chunked, so the size is known only as it arrives.
    ControlServer server([](const httplib::Request&, httplib::Response& res) {
        // Writes 4096 spaces on each call until the offset reaches 1 MiB, that is 256 chunks, far
        // beyond the cap of 1000 bytes given below. Returning true keeps the stream going.
        res.set_chunked_content_provider("text/xml", [](size_t offset, httplib::DataSink& sink) {
            const std::string chunk(4096, ' ');
            if (offset < 1024 * 1024)
                sink.write(chunk.data(), chunk.size());
            else
                sink.done();
            return true;
        });
    });
    // Arguments are a 2000 ms timeout and a cap of 1000 bytes, and the error text quotes the cap.
    SoapActionClient client(server.url(), kIrccType, 2000ms, 1000);
    const UpnpError error = sendError(client);
    EXPECT_EQ(error.text(), "X_SendIRCC failed: the answer is larger than 1000 bytes");
}

// An answer compressed a thousand to one fits the cap as it arrives (48 KB on the wire, 48 MB
// inflated); it is neither asked for nor inflated, but refused.
TEST(SoapAction, EncodedAnswersAreRefusedAndNeverInflated) {
    // Two encodings times two framings give four cases, each with a fresh server and client.
    for (const char* encoding : {"gzip", "deflate"}) {
        for (const bool chunked : {false, true}) {
            SCOPED_TRACE(std::string(encoding) + (chunked ? " chunked" : ""));
            const std::string bomb = zappit::test::compressionBomb(
                                         encoding, QByteArray::fromStdString(kOkAnswer), 48LL * 1024 * 1024)
                                         .toStdString();
            // The wire size is below the default cap, so the refusal has to come from the encoding
            // and not from the size.
            ASSERT_LT(bomb.size(), size_t(SoapActionClient::kDefaultMaxAnswerBytes));
            ControlServer server([&](const httplib::Request&, httplib::Response& res) {
                res.set_header("Content-Encoding", encoding);
                if (!chunked) {
                    res.set_content(bomb, "text/xml");
                    return;
                }
                // Serves the bomb in slices of at most 4096 bytes starting at the offset, then
                // ends the stream.
                res.set_chunked_content_provider("text/xml", [&bomb](size_t offset, httplib::DataSink& sink) {
                    if (offset < bomb.size())
                        sink.write(bomb.data() + offset, std::min<size_t>(4096, bomb.size() - offset));
                    else
                        sink.done();
                    return true;
                });
            });
            SoapActionClient client(server.url(), kIrccType);
            EXPECT_EQ(sendError(client).text(),
                      QStringLiteral("X_SendIRCC failed: the answer is encoded (%1)")
                          .arg(QString::fromLatin1(encoding)));
            // get_header_value gives "" for an absent header, so this checks that the client never
            // asked for an encoding.
            EXPECT_EQ(server.last().get_header_value("Accept-Encoding"), "");
        }
    }
}

// A body containing SILENT makes the script sleep 1500 ms, well past the 400 ms bound given to the
// client below.
TEST(SoapAction, SilentOrAbsentDeviceFailsWithinItsBound) {
    ControlServer server([](const httplib::Request& req, httplib::Response& res) {
        if (req.body.find("SILENT") != std::string::npos)
            std::this_thread::sleep_for(1500ms);
        answerOk(req, res);
    });
    SoapActionClient client(server.url(), kIrccType, 400ms);
    // On a connection already kept alive, as a press in a burst would be.
    ASSERT_NO_THROW(client.invoke("X_SendIRCC", {{"IRCCCode", "AAAAAQAAAAEAAAASAw=="}}));
    auto start = Clock::now();
    UpnpError error = sendError(client, "SILENT");
    EXPECT_EQ(error.code(), 0);
    EXPECT_EQ(error.text(), "The device did not answer X_SendIRCC within 400 ms");
    // The failure must come from the client's own bound, not from the server's late answer.
    EXPECT_LT(Clock::now() - start, 1s);
    // The late answer is not taken for the next press's.
    EXPECT_NO_THROW(client.invoke("X_SendIRCC", {{"IRCCCode", "AAAAAQAAAAEAAAASAw=="}}));

    // Nothing is expected to listen on port 1 of loopback, so the connection fails at once instead
    // of waiting out a timeout.
    SoapActionClient nobody(QStringLiteral("http://127.0.0.1:1/IRCC"), kIrccType);
    start = Clock::now();
    error = sendError(nobody);
    EXPECT_EQ(error.code(), 0);
    EXPECT_TRUE(error.text().startsWith("X_SendIRCC failed: ")) << error.text().toStdString();
    EXPECT_LT(Clock::now() - start, 1s);
}

} // namespace
