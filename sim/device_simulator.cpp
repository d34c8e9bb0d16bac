/*
 * Runs one simulated device from start to stop. start either serves at once or, when off, holds
 * the port and waits for a Wake-on-LAN packet. startServing brings up the cpp-httplib server,
 * builds the documents and control helpers, then starts SSDP. Each request passes handle,
 * holdOrAnswer and answer, which routes by path to the description, IRCC, REST or X-CERS, and is
 * logged with a state snapshot. state_, faults and the wake and stop flags are shared across
 * server, wake and SSDP threads under mutex_.
 */
#include "device_simulator.h"

#include "device_documents.h"
#include "device_profile.h"
#include "ircc_control.h"
#include "scalar_web_api.h"
#include "ssdp_responder.h"
#include "tv_control_api.h"
#include "wake_listener.h"

#include <httplib.h>

#include <QFile>
#include <QRegularExpression>
#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

namespace zappit::sim {

namespace {

QString fromStd(const std::string& s) {
    return QString::fromStdString(s);
}

// The server adds the connection's addresses as headers; they never went over the wire.
bool isPseudoHeader(const std::string& name) {
    return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT";
}

QByteArray decodeQueryValue(QByteArray value) {
    // '+' becomes a space before percent-decoding, so a literal plus must arrive as %2B.
    value.replace('+', ' ');
    return QByteArray::fromPercentEncoding(value);
}

// Query values are percent- and plus-encoded UTF-8, as the X-CERS clients send them.
std::optional<QString> queryValue(const QString& query, const QString& name) {
    // Keys are decoded too, and the first matching pair wins. Example: name=My+Phone&x=1 gives My
    // Phone for name. A bare name with no = gives an empty value, and an absent key gives nullopt.
    for (const auto& pair : query.toUtf8().split('&')) {
        const auto equals = pair.indexOf('=');
        const QByteArray key = equals < 0 ? pair : pair.left(equals);
        if (QString::fromUtf8(decodeQueryValue(key)) == name)
            return QString::fromUtf8(decodeQueryValue(equals < 0 ? QByteArray() : pair.mid(equals + 1)));
    }
    return std::nullopt;
}

QByteArray scpd() {
    QFile file(QStringLiteral(":/sim/soap/IRCCSCPD.xml"));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// The kind's own MAC where its system information names one (the WOL function), else a fixed one.
QString defaultMac(const QByteArray& systemInformation) {
    // Only a 17-character value of hex digits, colons or hyphens counts, such as
    // value="02:00:00:00:00:01".
    static const QRegularExpression wol(
        QStringLiteral(R"re(<functionItem\s+field="MAC"\s+value="([0-9A-Fa-f:-]{17})")re"));
    const auto match = wol.match(QString::fromUtf8(systemInformation));
    return match.hasMatch() ? match.captured(1) : QStringLiteral("02:00:00:00:00:01");
}

QByteArray macBytes(const QString& mac) {
    QString digits = mac;
    digits.remove('-').remove(':');
    const QByteArray bytes = QByteArray::fromHex(digits.toLatin1());
    // fromHex skips characters that are not hex, so the round trip through toHex is what rejects
    // them; the result is always 6 bytes.
    if (digits.size() != 12 || bytes.size() != 6 || bytes.toHex() != digits.toLower().toLatin1())
        throw std::runtime_error("not a MAC address: " + mac.toStdString());
    return bytes;
}

} // namespace

DeviceSimulator::DeviceSimulator(SimulatorOptions options)
    : options_(std::move(options)), profile_(DeviceProfile::of(options_.kind)), log_(options_.logPath),
      auth_(options_.auth.value_or(profile_.defaultAuth), options_.pin, options_.psk,
            options_.cookieSeconds) {
    // The uuid: prefix is added whether the UDN came from --udn or from the profile, so abc and
    // uuid:abc end up the same.
    if (options_.udn.isEmpty())
        options_.udn = profile_.defaultUdn;
    if (!options_.udn.startsWith("uuid:"))
        options_.udn.prepend("uuid:");
    if (options_.friendlyName.isEmpty())
        options_.friendlyName = profile_.friendlyName;
    state_.textField = options_.textField;
    if (options_.standby)
        state_.power = QStringLiteral("standby");
    // The MAC is kept lower-case with hyphens, so --mac 02:00:00:00:00:01 becomes
    // 02-00-00-00-00-01. --mac wins over the profile's MAC, which wins over the one in the system
    // information.
    if (!options_.mac.isEmpty())
        mac_ = options_.mac.toLower().replace(QLatin1Char(':'), QLatin1Char('-'));
    else if (!profile_.macAddress.isEmpty())
        mac_ = profile_.macAddress.toLower().replace(':', '-');
    else
        mac_ = defaultMac(profile_.systemInformation).toLower().replace(QLatin1Char(':'), QLatin1Char('-'));
    // Called only for its check, so a bad MAC throws from the constructor and not later, when a
    // wake packet arrives.
    macBytes(mac_);
}

DeviceSimulator::~DeviceSimulator() {
    stop();
}

void DeviceSimulator::start() {
    in_addr host{};
    // Any address not in dotted IPv4 form is refused here, before anything is bound.
    if (inet_pton(AF_INET, options_.interfaceAddress.toLatin1().constData(), &host) != 1)
        throw std::runtime_error("not an IPv4 address: " + options_.interfaceAddress.toStdString());
    const bool loopback = (ntohl(host.s_addr) >> 24) == 127;
    if (!loopback && !options_.interfaceExplicit)
        throw std::runtime_error("refusing to listen on a non-loopback address not asked for explicitly");
    // The log's timestamps and the idle-drop timer measure time from here.
    clock_.start();
    if (!options_.off) {
        startServing();
        return;
    }
    // While off, the HTTP port is bound but not listened on. The device keeps the same origin when
    // it wakes, and connections made meanwhile are refused.
    reservePort();
    wake_ = std::make_unique<WakeListener>(
        options_.interfaceAddress, options_.wolPort,
        [this](const QByteArray& datagram, const QString& sender) { onWakeDatagram(datagram, sender); });
    wake_->start();
}

void DeviceSimulator::reservePort() {
    reservedPort_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    setsockopt(reservedPort_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    // With port 0 the kernel picks a port, and getsockname below reads which one.
    local.sin_port = htons(options_.port);
    inet_pton(AF_INET, options_.interfaceAddress.toLatin1().constData(), &local.sin_addr);
    socklen_t length = sizeof local;
    if (reservedPort_ < 0 || ::bind(reservedPort_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        getsockname(reservedPort_, reinterpret_cast<sockaddr*>(&local), &length) != 0)
        throw std::runtime_error("cannot take port " + std::to_string(options_.port));
    // port_ is known before any server exists, so origin() already gives the final address while
    // the device is off.
    port_ = ntohs(local.sin_port);
}

void DeviceSimulator::onWakeDatagram(const QByteArray& datagram, const QString& sender) {
    // Every datagram is logged, with status 200 only when it is a magic packet for this MAC.
    const bool forMe = WakeListener::isMagicPacketFor(datagram, macBytes(mac_));
    bool wakes = false;
    {
        std::lock_guard lock(mutex_);
        // waking_ lets only the first matching packet start a wake thread; later packets, and
        // packets after stop, are only logged.
        wakes = forMe && !waking_ && !stopping_;
        waking_ = waking_ || wakes;
    }
    LoggedRequest entry{LoggedRequest::kWakeMethod,
                        "*",
                        {},
                        {{"From", sender}},
                        datagram.toHex(),
                        clock_.elapsed(),
                        forMe ? 200 : 0,
                        state(),
                        {}};
    log_.append(entry);
    if (!wakes)
        return;
    // The wake runs on its own thread so the listener's callback returns at once; stop joins this
    // thread.
    wakeThread_ = std::thread([this] {
        // A stop during the wake delay cancels the wake.
        if (options_.wakeDelayMs > 0 && !waitUnlessStopping(std::chrono::milliseconds(options_.wakeDelayMs)))
            return;
        try {
            startServing();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "zappit-devicesim: cannot wake up: %s\n", e.what());
        }
    });
}

quint16 DeviceSimulator::wolPort() const {
    return wake_ ? wake_->port() : 0;
}

bool DeviceSimulator::isAwake() const {
    return awake_;
}

void DeviceSimulator::startServing() {
    const bool loopback = options_.interfaceAddress.startsWith("127.");
    server_ = std::make_unique<httplib::Server>();
    // Short idle limits: stopping waits for connections that a client keeps open.
    server_->set_keep_alive_timeout(1);
    server_->set_read_timeout(2);
    server_->set_write_timeout(2);
    // Headers and body go out in separate writes; with Nagle on, a kept-alive client would wait for
    // its delayed acknowledgement on every answer. --split-writes asks for just that.
    server_->set_tcp_nodelay(!options_.splitWrites);
    const auto handler = [this](const httplib::Request& req, httplib::Response& res) { handle(req, res); };
    // One handler covers every method and path; answer does the routing and gives 404 or 405
    // itself.
    server_->Get(".*", handler).Post(".*", handler).Put(".*", handler).Delete(".*", handler);
    server_->Options(".*", handler).Patch(".*", handler);
    const std::string address = options_.interfaceAddress.toStdString();
    // Woken: the port it held while off is handed over to the server.
    const quint16 wanted = reservedPort_ >= 0 ? port_ : options_.port;
    if (reservedPort_ >= 0) {
        ::close(reservedPort_);
        reservedPort_ = -1;
    }
    // Port 0 lets the server pick a free port and report it; a fixed port either binds or the
    // start fails.
    const int port = wanted == 0 ? server_->bind_to_any_port(address)
                                 : (server_->bind_to_port(address, wanted) ? wanted : -1);
    if (port <= 0)
        throw std::runtime_error("cannot listen on " + address + ":" + std::to_string(wanted));
    port_ = quint16(port);

    // Built only now, after the port is known, because every address in the documents includes
    // origin().
    documents_ = std::make_unique<DeviceDocuments>(profile_, origin(), options_.udn, options_.friendlyName);
    ircc_ = std::make_unique<IrccControl>(documents_->commands(), profile_.sendIrccResponse);
    // The REST helper gets the MAC upper-case with colons, so 02-00-00-00-00-01 becomes
    // 02:00:00:00:00:01.
    if (profile_.hasRest())
        rest_ = std::make_unique<ScalarWebApi>(profile_, mac_.toUpper().replace('-', ':'));
    {
        std::lock_guard lock(mutex_);
        // Idle drop counts quiet time from the start of serving, not from construction.
        lastIrccMs_ = clock_.elapsed();
    }
    // listen_after_bind blocks, so it gets its own thread, which stopServing joins.
    serverThread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() only reaches a server that is already running.
    for (int i = 0; i < 2000 && !server_->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    // Under NoSsdp the device counts as awake but can only be reached by its URL.
    if (faults().contains(SimulatorFault::NoSsdp)) {
        awake_ = true;
        return;
    }
    // The service types reflect the faults active now; setFaults updates them later.
    SsdpAdvertisement ad{options_.udn,     documents_->deviceType(), documents_->serviceTypes(faults()),
                         descriptionUrl(), profile_.serverHeader,    options_.friendlyName};
    ssdp_ = std::make_unique<SsdpResponder>(ad, options_.interfaceAddress,
                                            loopback || !options_.interfaceExplicit,
                                            [this](const SsdpSearch& search) { logSearch(search); });
    if (options_.searchReplyDelayMs)
        ssdp_->answerSearchesAfter(std::chrono::milliseconds(*options_.searchReplyDelayMs));
    try {
        // If the responder fails to start, the HTTP server is stopped and the error rethrown, so
        // no half-started device is left serving.
        ssdp_->start();
    } catch (...) {
        stopServing();
        throw;
    }
    // Set last, so isAwake turns true only once HTTP is up and, unless NoSsdp is set, SSDP too.
    awake_ = true;
}

void DeviceSimulator::stop() {
    {
        std::lock_guard lock(mutex_);
        // stopping_ is set under the lock, so a waiter checking its predicate cannot miss it.
        stopping_ = true;
    }
    // Wakes every waitUnlessStopping: the per-request delay, NeverAnswer holds and the wake delay.
    stopped_.notify_all();
    if (wake_)
        wake_->stop();
    // Joined before stopServing, so a wake that is still starting the server finishes first and is
    // then stopped.
    if (wakeThread_.joinable())
        wakeThread_.join();
    if (reservedPort_ >= 0)
        ::close(reservedPort_);
    reservedPort_ = -1;
    // Each step checks what exists, so stop can run again from the destructor after an explicit
    // call.
    stopServing();
}

void DeviceSimulator::stopServing() {
    if (ssdp_)
        ssdp_->stop();
    if (server_)
        server_->stop();
    if (serverThread_.joinable())
        serverThread_.join();
}

QString DeviceSimulator::udn() const {
    return options_.udn;
}
QString DeviceSimulator::friendlyName() const {
    return options_.friendlyName;
}
QString DeviceSimulator::origin() const {
    return QString("http://%1:%2").arg(options_.interfaceAddress).arg(port_);
}
QString DeviceSimulator::descriptionUrl() const {
    return origin() + profile_.descriptionPath;
}
QString DeviceSimulator::actionListUrl() const {
    return origin() + profile_.actionListPath;
}
// Before the documents exist, that is while the device is off, only the origin is returned.
QString DeviceSimulator::baseUrl() const {
    return origin() + (documents_ ? documents_->actionPrefix() : QString());
}
QString DeviceSimulator::controlUrl() const {
    return origin() + (documents_ ? documents_->controlPath() : QString());
}
QString DeviceSimulator::restBaseUrl() const {
    return profile_.hasRest() ? origin() + profile_.restBasePath : QString();
}

DeviceState DeviceSimulator::state() const {
    std::lock_guard lock(mutex_);
    DeviceState state = state_;
    // The PIN is held in DeviceAuthorisation and merged into the snapshot; mutex_ stays held while
    // that object takes its own lock.
    state.pinOnScreen = auth_.pinOnScreen();
    return state;
}

void DeviceSimulator::setTextField(std::optional<QString> text) {
    std::lock_guard lock(mutex_);
    state_.textField = std::move(text);
}

void DeviceSimulator::setFaults(SimulatorFaults faults) {
    {
        std::lock_guard lock(mutex_);
        options_.faults = std::move(faults);
    }
    // SSDP picks up the changed service list at once; the documents read the faults on each
    // request anyway.
    if (ssdp_ && documents_)
        ssdp_->setServiceTypes(documents_->serviceTypes(this->faults()));
}

SimulatorFaults DeviceSimulator::faults() const {
    std::lock_guard lock(mutex_);
    return options_.faults;
}

bool DeviceSimulator::waitUnlessStopping(std::chrono::milliseconds duration) {
    std::unique_lock lock(mutex_);
    // Returns true when the whole duration passed and false when stop came first.
    return !stopped_.wait_for(lock, duration, [this] { return stopping_; });
}

void DeviceSimulator::handle(const httplib::Request& req, httplib::Response& res) {
    const auto question = req.target.find('?');
    // The query is everything after the first ?, still encoded; queryValue decodes it later.
    const Incoming in{fromStd(req.method),
                      fromStd(req.path),
                      question == std::string::npos ? QString() : fromStd(req.target.substr(question + 1)),
                      QByteArray::fromStdString(req.body),
                      fromStd(req.get_header_value("SOAPACTION")),
                      Credentials{fromStd(req.get_header_value("Cookie")),
                                  fromStd(req.get_header_value("Authorization")),
                                  fromStd(req.get_header_value("X-Auth-PSK"))}};
    LoggedRequest entry{in.method, in.path, in.query, {}, in.body, clock_.elapsed(), 0, {}, {}};
    // Pseudo-headers are dropped so the log shows only what came over the wire.
    for (const auto& [key, value] : req.headers)
        if (!isPseudoHeader(key))
            entry.headers.append({fromStd(key), fromStd(value)});

    const HttpAnswer answer = holdOrAnswer(in, entry);
    res.set_header("Server", profile_.serverHeader.toStdString());
    if (answer.dropConnection) {
        // Headers go out, the promised body never does: the client sees the connection break.
        res.set_content_provider(1, "text/xml", [](size_t, size_t, httplib::DataSink&) { return false; });
        return;
    }
    res.status = answer.status;
    if (!answer.setCookie.isEmpty())
        res.set_header("Set-Cookie", answer.setCookie.toStdString());
    // Answers without a content type go out as text/plain.
    res.set_content(answer.body.toStdString(),
                    answer.contentType.isEmpty() ? "text/plain" : answer.contentType.constData());
}

HttpAnswer DeviceSimulator::holdOrAnswer(const Incoming& in, LoggedRequest& entry) {
    HttpAnswer answer;
    // The answer starts as a dropped connection: if stop interrupts the delay below, no answer is
    // built and the request ends that way.
    answer.dropConnection = true;
    if (faults().contains(SimulatorFault::NeverAnswer)) {
        // Logged on arrival: the test wants to see the request while it is held.
        entry.state = state();
        log_.append(entry);
        // The request is held until stop or for 24 hours, then dropped.
        waitUnlessStopping(std::chrono::hours(24));
        return answer;
    }
    if (options_.delayMs <= 0 || waitUnlessStopping(std::chrono::milliseconds(options_.delayMs)))
        answer = this->answer(in);
    // Dropped requests are logged with status 0.
    entry.status = answer.dropConnection ? 0 : answer.status;
    entry.note = answer.note;
    entry.state = state();
    log_.append(entry);
    return answer;
}

HttpAnswer DeviceSimulator::answer(const Incoming& in) {
    const auto faults = this->faults();
    const bool get = in.method == "GET" || in.method == "HEAD";
    // GET and HEAD are treated alike. The description is served even under NoIrccService; only its
    // content changes.
    if (get && in.path == profile_.descriptionPath)
        return HttpAnswer::xml(documents_->description(faults));
    // Under NoIrccService the SCPD and control paths fall through to the routes below.
    if (!faults.contains(SimulatorFault::NoIrccService)) {
        if (get && in.path == documents_->scpdPath())
            return HttpAnswer::xml(scpd());
        if (in.path == documents_->controlPath())
            return irccAnswer(in);
    }
    // Only paths below the REST base match, such as /sony/system; /sony itself does not.
    if (profile_.hasRest() && in.path.startsWith(profile_.restBasePath + "/"))
        return restAnswer(in);
    if (!profile_.hasXcers())
        return HttpAnswer::empty(404);
    if (get && in.path == profile_.actionListPath)
        return faults.contains(SimulatorFault::NoActionList)
                   ? HttpAnswer::empty(404)
                   : HttpAnswer::xml(documents_->actionList(faults));
    // X-CERS actions are GET only. With the prefix /cers/api, /cers/api/register?name=x names the
    // action in the path, /cers/api/?action=register names it in the query, and deeper paths get
    // 404.
    const QString prefix = documents_->actionPrefix() + "/";
    if (!get || !in.path.startsWith(prefix))
        return HttpAnswer::empty(404);
    const QString rest = in.path.mid(prefix.size());
    if (rest.isEmpty())
        return xcersAction(queryValue(in.query, "action").value_or(QString()), in.query, in.credentials);
    // "/action=getText&text=N": the action form without its "?" carries its query in the path.
    if (rest.startsWith("action="))
        return xcersAction(queryValue(rest, "action").value_or(QString()), rest, in.credentials);
    if (rest.contains('/'))
        return HttpAnswer::empty(404);
    return xcersAction(rest, in.query, in.credentials);
}

HttpAnswer DeviceSimulator::irccAnswer(const Incoming& in) {
    // Only POST reaches the IRCC control.
    if (in.method != "POST")
        return HttpAnswer::empty(405);
    if (!irccAllowed(in.credentials))
        return HttpAnswer::empty(403);
    // Checked before the call, so the timestamp moves on every authorised request, whether dropped
    // or not.
    const bool dropped = idleDropDue();
    // The request still goes to the control, but after a drop its accepted code is never applied
    // to the state.
    auto result = ircc_->handle(in.soapAction, in.body);
    // As the TVs that lose the first command after a while: a success that did nothing.
    if (dropped) {
        HttpAnswer answer = HttpAnswer::xml(profile_.sendIrccResponse);
        answer.note = QStringLiteral("idle-drop");
        return answer;
    }
    if (result.acceptedCode) {
        const QString name = documents_->commands().value(*result.acceptedCode);
        std::lock_guard lock(mutex_);
        // Outside the active power state only power commands change the state; other commands get
        // the normal answer, noted as standby.
        if (state_.power != QLatin1String("active") && !DeviceState::isPowerCommand(name)) {
            result.answer.note = QStringLiteral("standby");
            return result.answer;
        }
        state_.applyCommand(name, *result.acceptedCode);
    }
    return result.answer;
}

bool DeviceSimulator::idleDropDue() {
    std::lock_guard lock(mutex_);
    const qint64 now = clock_.elapsed();
    // Example: with 30 s set and the last request at 10,000 ms, a request at 41,000 ms comes
    // 31,000 ms later and is dropped; a request straight after it is not.
    const bool due =
        options_.idleDropSeconds > 0 && now - lastIrccMs_ >= qint64(options_.idleDropSeconds) * 1000;
    lastIrccMs_ = now;
    return due;
}

bool DeviceSimulator::irccAllowed(const Credentials& credentials) const {
    // A player that paired with a PIN knows its client afterwards; a TV wants the cookie every time.
    if (profile_.hasXcers() && auth_.mode() == AuthMode::Pin)
        return auth_.hasPairedClient();
    return auth_.allows(credentials);
}

HttpAnswer DeviceSimulator::restAnswer(const Incoming& in) {
    if (in.method != "POST")
        return HttpAnswer::empty(405);
    // /sony/system gives the service name system.
    const QString service = in.path.mid(profile_.restBasePath.size() + 1);
    const auto call = ScalarWebApi::parseCall(in.body);
    // A body that is not a JSON-RPC call gets HTTP 400 with error code 3.
    if (!call)
        return ScalarWebApi::error(400, 3, "Illegal Argument", QJsonValue());
    // Registration is handled before the authorisation check, because it is how a client gets its
    // cookie.
    if (service == "accessControl" && call->method == "actRegister")
        return actRegister(*call, in.credentials);
    // The power status is public: anyone on the network may ask it.
    const bool publicCall = service == "system" && call->method == "getPowerStatus";
    if (!publicCall && !auth_.allows(in.credentials))
        return ScalarWebApi::error(403, 403, "Forbidden", call->id);
    {
        std::lock_guard lock(mutex_);
        // TvControlApi answers with the state locked and may change it. When it gives no answer,
        // the system service falls back to rest_.
        if (auto answer = TvControlApi::answer(service, *call, state_, options_.restError))
            return *answer;
    }
    if (service == "system")
        return rest_->system(*call);
    return HttpAnswer::empty(404);
}

HttpAnswer DeviceSimulator::actRegister(const JsonRpcCall& call, const Credentials& credentials) {
    // The client object is the first parameter, and both clientid and nickname must be non-empty.
    const auto client = call.params.at(0).toObject();
    const QString clientId = client["clientid"].toString();
    const QString nickname = client["nickname"].toString();
    if (clientId.isEmpty() || nickname.isEmpty())
        return ScalarWebApi::error(200, 3, "Illegal Argument", call.id);
    const auto registration = auth_.registerRestClient(clientId, credentials);
    // The HTTP status and the JSON-RPC error code are the same number, 401 or 403.
    if (registration.status != 200)
        return ScalarWebApi::error(registration.status, registration.status,
                                   registration.status == 401 ? "Unauthorized" : "Forbidden", call.id);
    {
        std::lock_guard lock(mutex_);
        // Each nickname is listed once, however often its client registers.
        if (!state_.registeredClients.contains(nickname))
            state_.registeredClients << nickname;
    }
    auto answer = ScalarWebApi::result({}, call.id);
    // Empty unless a cookie was issued.
    answer.setCookie = registration.setCookie;
    return answer;
}

HttpAnswer DeviceSimulator::xcersAction(const QString& action, const QString& query,
                                        const Credentials& credentials) {
    const auto faults = this->faults();
    if (action == "register") {
        // RegisterMissing hides the action entirely, while RegisterFails answers before
        // registerClient, so no client is registered.
        if (faults.contains(SimulatorFault::RegisterMissing))
            return HttpAnswer::empty(404);
        if (faults.contains(SimulatorFault::RegisterFails))
            return {200, {}, {}, true};
        return registerClient(query, credentials);
    }
    if (action == "getText") {
        // Without an open input field the answer is 406; otherwise the field's text is sent
        // wrapped in a text document.
        std::lock_guard lock(mutex_);
        if (!state_.textField)
            return HttpAnswer::empty(406);
        return HttpAnswer::xml(DeviceDocuments::textAnswer(*state_.textField, faults));
    }
    if (action == "sendText")
        return sendText(query);
    if (action == "getSystemInformation")
        return HttpAnswer::xml(documents_->systemInformation(faults));
    if (action == "getRemoteCommandList")
        return HttpAnswer::xml(documents_->commandList(faults));
    return HttpAnswer::empty(404);
}

HttpAnswer DeviceSimulator::registerClient(const QString& query, const Credentials& credentials) {
    const auto name = queryValue(query, "name");
    // A missing or empty name is refused before any pairing happens.
    if (!name || name->isEmpty())
        return HttpAnswer::empty(400);
    const int status = auth_.registerXcersClient(*name, credentials).status;
    // The pairing status is passed through: 401 while a PIN is on screen, 403 for a wrong key.
    if (status != 200)
        return HttpAnswer::empty(status);
    std::lock_guard lock(mutex_);
    if (!state_.registeredClients.contains(*name))
        state_.registeredClients << *name;
    return HttpAnswer::empty(200);
}

HttpAnswer DeviceSimulator::sendText(const QString& query) {
    const auto text = queryValue(query, "text");
    std::lock_guard lock(mutex_);
    // The field is checked before the text, so without a field even a request with no text gets
    // 406. text= with nothing after it sets the field to empty.
    if (!state_.textField)
        return HttpAnswer::empty(406);
    if (!text)
        return HttpAnswer::empty(400);
    state_.textField = *text;
    return HttpAnswer::empty(200);
}

void DeviceSimulator::logSearch(const SsdpSearch& search) {
    // A search is logged with status 200 when the responder sent at least one answer, and with 0
    // otherwise.
    LoggedRequest entry{LoggedRequest::kSearchMethod, "*",     {}, search.headers, {}, clock_.elapsed(),
                        search.answers > 0 ? 200 : 0, state(), {}};
    log_.append(entry);
}

} // namespace zappit::sim
