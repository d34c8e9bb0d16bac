#include "core/platform/upnp/soap_action.h"

#include "core/platform/http/curl_easy.h"

#include <QCoreApplication>

#include <pugixml.hpp>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace zappit {

namespace {

QByteArray escaped(const QString& text) {
    QByteArray out;
    const QByteArray utf8 = text.toUtf8();
    out.reserve(utf8.size());
    for (const char c : utf8) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Devices differ in the prefixes they write, so elements are matched by their local name.
bool hasLocalName(const pugi::xml_node& node, const char* name) {
    const char* full = node.name();
    const char* colon = std::strrchr(full, ':');
    return std::strcmp(colon ? colon + 1 : full, name) == 0;
}

pugi::xml_node child(const pugi::xml_node& parent, const char* name) {
    for (pugi::xml_node node : parent.children())
        if (node.type() == pugi::node_element && hasLocalName(node, name))
            return node;
    return {};
}

pugi::xml_node soapBody(const pugi::xml_document& doc) {
    return child(child(doc, "Envelope"), "Body");
}

// A name that goes into a header line or a tag as it stands.
bool isPlainToken(const QString& text) {
    return !text.isEmpty() && std::none_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() < 0x21 || c == u'"' || c == u'<' || c == u'>' || c == u'&' || c == u'#';
    });
}

bool isPlainServiceType(const QString& text) {
    return !text.isEmpty() && std::none_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() < 0x21 || c == u'"' || c == u'<' || c == u'>' || c == u'&';
    });
}

UpnpError failedAction(const QString& action, const QString& why) {
    return UpnpError(
        0, QCoreApplication::translate("zappit::SoapActionClient", "%1 failed: %2").arg(action, why));
}

} // namespace

// Why a press asks for quick acknowledgements: a device's server that writes an answer's headers and
// body in two writes with Nagle on holds the body until the headers are acknowledged. On a kept-alive
// connection Linux delays that acknowledgement (up to 40 ms and more), since a client that has just
// sent its request usually has nothing more to say; a new connection starts in quick-ack mode, so it
// never waits, which is why such a device is faster without keep-alive. TCP_QUICKACK is not sticky:
// the kernel leaves quick-ack mode again by itself. So it is set before each request, and once more
// when the headers have arrived, which sends the acknowledgement the body waits for at once. Against a
// server that writes the answer at once it costs two system calls and an empty segment on loopback.
struct SoapActionClient::Handle {
    CurlHandle curl;
    CappedBody body;
    char detail[CURL_ERROR_SIZE] = {};
    // The connection's socket while curl keeps it open (-1 otherwise); one connection per handle.
    curl_socket_t socket = CURL_SOCKET_BAD;
    bool headersSeen = false;

    void acknowledgeAtOnce() const {
        if (socket == CURL_SOCKET_BAD)
            return;
        const int one = 1;
        ::setsockopt(socket, IPPROTO_TCP, TCP_QUICKACK, &one, sizeof one);
    }

    static int opened(void* self, curl_socket_t socket, curlsocktype purpose) {
        if (purpose == CURLSOCKTYPE_IPCXN)
            static_cast<Handle*>(self)->socket = socket;
        return CURL_SOCKOPT_OK;
    }
    static int closed(void* self, curl_socket_t socket) {
        auto* handle = static_cast<Handle*>(self);
        if (handle->socket == socket)
            handle->socket = CURL_SOCKET_BAD;
        return ::close(socket);
    }
    static size_t header(char*, size_t size, size_t count, void* self) {
        auto* handle = static_cast<Handle*>(self);
        if (!handle->headersSeen) {
            handle->headersSeen = true;
            handle->acknowledgeAtOnce();
        }
        return size * count;
    }
};

SoapActionClient::SoapActionClient(QString controlUrl, QString serviceType,
                                   std::chrono::milliseconds deadline, qint64 maxAnswerBytes)
    : controlUrl_(std::move(controlUrl)), serviceType_(std::move(serviceType)), url_(controlUrl_.toUtf8()),
      deadline_(deadline), maxAnswerBytes_(maxAnswerBytes), handle_(std::make_unique<Handle>()) {
    handle_->curl = newCurlHandle();
    CURL* h = handle_->curl.get();
    if (!h)
        return; // reported by invoke, where the caller expects failures
    curl_easy_setopt(h, CURLOPT_URL, url_.constData());
    const long deadlineMs = long(deadline_.count());
    setDeviceRequestOptions(
        h, {std::min(HttpLimits{}.connectTimeoutMs, deadlineMs), deadlineMs, maxAnswerBytes_}, &handle_->body,
        handle_->detail);
    // A control URL taken from a device document must not reach local files.
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    // Small requests and answers: waiting to fill a segment would only add delay.
    curl_easy_setopt(h, CURLOPT_TCP_NODELAY, 1L);
    Handle* self = handle_.get();
    curl_easy_setopt(h, CURLOPT_SOCKOPTFUNCTION, &Handle::opened);
    curl_easy_setopt(h, CURLOPT_SOCKOPTDATA, self);
    curl_easy_setopt(h, CURLOPT_CLOSESOCKETFUNCTION, &Handle::closed);
    curl_easy_setopt(h, CURLOPT_CLOSESOCKETDATA, self);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &Handle::header);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, self);
}

SoapActionClient::~SoapActionClient() = default;

QByteArray SoapActionClient::envelope(const QString& serviceType, const QString& action,
                                      const UpnpArguments& in) {
    QByteArray xml = "<?xml version=\"1.0\"?>\n"
                     "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                     "s:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\">"
                     "<s:Body><u:" +
                     action.toUtf8() + " xmlns:u=\"" + escaped(serviceType) + "\">";
    for (const auto& [name, value] : in)
        xml += '<' + name.toUtf8() + '>' + escaped(value) + "</" + name.toUtf8() + '>';
    xml += "</u:" + action.toUtf8() + "></s:Body></s:Envelope>\n";
    return xml;
}

void SoapActionClient::invoke(const QString& action, const UpnpArguments& in, const HttpHeaders& headers) {
    invoke(action, in, headers, deadline_);
}

void SoapActionClient::invoke(const QString& action, const UpnpArguments& in, const HttpHeaders& headers,
                              std::chrono::milliseconds deadline) {
    const long deadlineMs = long(std::min(deadline, deadline_).count());
    const auto failed = [&](const QString& why) { return failedAction(action, why); };
    if (!isPlainToken(action) || !isPlainServiceType(serviceType_) ||
        std::any_of(in.begin(), in.end(), [](const auto& argument) { return !isPlainToken(argument.first); }))
        throw failed(QCoreApplication::translate("zappit::SoapActionClient",
                                                 "invalid action, argument name or service type"));
    // A line break would end the header and let the rest pass as headers of its own.
    if (std::any_of(headers.begin(), headers.end(), [](const auto& header) {
            return header.first.isEmpty() || header.first.contains(':') || header.first.contains('\r') ||
                   header.first.contains('\n') || header.second.contains('\r') ||
                   header.second.contains('\n');
        }))
        throw failed(QCoreApplication::translate("zappit::SoapActionClient", "invalid header"));

    const QByteArray body = envelope(serviceType_, action, in);
    const QByteArray soapAction = "SOAPACTION: \"" + serviceType_.toUtf8() + '#' + action.toUtf8() + '"';
    CurlHeaderList lines;
    // "Expect: 100-continue", which curl adds to larger bodies, would cost a round trip.
    bool headersMade = appendCurlHeader(lines, "Content-Type: text/xml; charset=\"utf-8\"") &&
                       appendCurlHeader(lines, soapAction) && appendCurlHeader(lines, "Expect:");
    for (const auto& [name, value] : headers)
        headersMade = headersMade && appendCurlHeader(lines, name + ": " + value);

    std::lock_guard lock(mutex_);
    CURL* h = handle_->curl.get();
    if (!h || !headersMade)
        throw failed(
            QCoreApplication::translate("zappit::SoapActionClient", "cannot create an HTTP request"));
    handle_->body.clear();
    handle_->detail[0] = '\0';
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, lines.get());
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, body.constData());
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
    handle_->headersSeen = false;
    handle_->acknowledgeAtOnce();
    const long connectMs = std::min(HttpLimits{}.connectTimeoutMs, deadlineMs);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, connectMs);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, deadlineMs);
    const CURLcode code = curl_easy_perform(h);
    // The options point at this call's data; nothing may see them once it returns.
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, nullptr);
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, nullptr);

    if (handle_->body.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
        throw failed(
            QCoreApplication::translate("zappit::SoapActionClient", "the answer is larger than %1 bytes")
                .arg(maxAnswerBytes_));
    if (code == CURLE_OPERATION_TIMEDOUT) {
        // Nothing sent means the connection was never made; a kept-alive one counts as made.
        long requestBytes = 0;
        curl_easy_getinfo(h, CURLINFO_REQUEST_SIZE, &requestBytes);
        if (requestBytes == 0)
            throw failed(
                QCoreApplication::translate("zappit::SoapActionClient", "no connection to %1 within %2 ms")
                    .arg(controlUrl_, QString::number(connectMs)));
        throw UpnpError(0, QCoreApplication::translate("zappit::SoapActionClient",
                                                       "The device did not answer %1 within %2 ms")
                               .arg(action, QString::number(deadlineMs)));
    }
    if (code != CURLE_OK)
        throw failed(QString::fromUtf8(handle_->detail[0] ? handle_->detail : curl_easy_strerror(code)));
    if (const QByteArray encoding = answerContentEncoding(h); !encoding.isEmpty())
        throw failed(QCoreApplication::translate("zappit::SoapActionClient", "the answer is encoded (%1)")
                         .arg(QString::fromLatin1(encoding)));

    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    readAnswer(action, status, handle_->body.bytes);
}

void SoapActionClient::readAnswer(const QString& action, long status, const QByteArray& body) {
    const auto failed = [&](const QString& why) { return failedAction(action, why); };
    pugi::xml_document doc;
    const bool parsed = doc.load_buffer(body.constData(), size_t(body.size()));
    const pugi::xml_node answer = parsed ? soapBody(doc) : pugi::xml_node();
    if (status == 200) {
        if (!child(answer, (action + QStringLiteral("Response")).toUtf8().constData()))
            throw failed(QCoreApplication::translate("zappit::SoapActionClient",
                                                     "the device's answer is not a SOAP response"));
        return;
    }
    if (status == 500) {
        const pugi::xml_node upnpError = child(child(child(answer, "Fault"), "detail"), "UPnPError");
        const int errorCode = child(upnpError, "errorCode").text().as_int(0);
        if (errorCode > 0) {
            const pugi::xml_node description = child(upnpError, "errorDescription");
            // What a fault without a description has said is no more than the status line.
            throw UpnpError(errorCode, description ? QString::fromUtf8(description.text().get())
                                                   : QStringLiteral("Internal Server Error"));
        }
        throw failed(QCoreApplication::translate("zappit::SoapActionClient",
                                                 "the device answered HTTP status 500 without a UPnP error"));
    }
    if (status == 401 || status == 403)
        throw RefusedError(status,
                           QCoreApplication::translate("zappit::SoapActionClient",
                                                       "%1 failed: the device answered HTTP status %2")
                               .arg(action, QString::number(status)));
    throw failed(QCoreApplication::translate("zappit::SoapActionClient", "the device answered HTTP status %1")
                     .arg(status));
}

} // namespace zappit
