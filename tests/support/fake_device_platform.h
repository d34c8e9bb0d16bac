#pragma once

#include "core/device/device_platform.h"

#include <QMap>
#include <QStringList>

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace zappit::testing {

// A service that records every invocation and can be told to refuse them.
class FakeService : public IUpnpService {
public:
    explicit FakeService(QString id) : id_(std::move(id)) {}
    QString serviceId() const override { return id_; }
    QString serviceType() const override { return QStringLiteral("urn:schemas-sony-com:service:IRCC:1"); }
    QString controlUrl() const override { return controlUrl_; }
    void setControlUrl(QString url) { controlUrl_ = std::move(url); }
    void invokeAction(const QString& action, const UpnpArguments& in,
                      const HttpHeaders& headers = {}) override {
        invocations.push_back({action, in, headers});
        if (failure)
            throw *failure;
    }

    struct Invocation {
        QString action;
        UpnpArguments in;
        HttpHeaders headers;
    };
    std::vector<Invocation> invocations;
    std::optional<UpnpError> failure;

private:
    QString id_;
    QString controlUrl_;
};

class FakeDevice : public IUpnpDevice {
public:
    FakeDevice(QString name, QString udn, QString documentUrl = {})
        : name_(std::move(name)), udn_(std::move(udn)), documentUrl_(std::move(documentUrl)) {}
    QString friendlyName() const override { return name_; }
    QString uniqueDeviceName() const override { return udn_; }
    QString documentUrl() const override { return documentUrl_; }
    std::vector<std::shared_ptr<IUpnpService>> services() const override { return services_; }
    std::shared_ptr<IUpnpService> serviceById(const QString& id) const override {
        for (const auto& service : services_) {
            if (service->serviceId() == id)
                return service;
        }
        throw Error(QStringLiteral("no such service"));
    }
    std::shared_ptr<FakeService> addIrccService() {
        auto service = std::make_shared<FakeService>(QStringLiteral("urn:schemas-sony-com:serviceId:IRCC"));
        services_.push_back(service);
        return service;
    }

    // False for a device on another subnet: only its description URL reaches it.
    bool answersSearches = true;

private:
    QString name_;
    QString udn_;
    QString documentUrl_;
    std::vector<std::shared_ptr<IUpnpService>> services_;
};

// The devices on a pretend network.
class FakeFinder : public IUpnpDeviceFinder {
public:
    explicit FakeFinder(const std::vector<std::shared_ptr<FakeDevice>>* devices, QStringList* log)
        : devices_(devices), log_(log) {}
    std::vector<std::shared_ptr<IUpnpDevice>> findByType(const QString& type) override {
        log_->append(QStringLiteral("findByType ") + type);
        std::vector<std::shared_ptr<IUpnpDevice>> found;
        for (const auto& device : *devices_)
            if (device->answersSearches)
                found.push_back(device);
        return found;
    }
    std::shared_ptr<IUpnpDevice> findByUdn(const QString& udn) override {
        log_->append(QStringLiteral("findByUdn ") + udn);
        for (const auto& device : *devices_) {
            if (device->uniqueDeviceName() == udn && device->answersSearches)
                return device;
        }
        return nullptr;
    }
    std::shared_ptr<IUpnpDevice> findByLocation(const QString& url) override {
        // The selection window asks several places at once.
        const std::lock_guard lock(locationMutex_);
        log_->append(QStringLiteral("findByLocation ") + url);
        for (const auto& device : *devices_) {
            if (device->documentUrl() == url && !device->answersSearches)
                return device;
        }
        return nullptr;
    }

private:
    const std::vector<std::shared_ptr<FakeDevice>>* devices_;
    QStringList* log_;
    std::mutex locationMutex_;
};

// A network of fake devices answering GETs from a table of URLs; records every request.
class FakeDevicePlatform : public DevicePlatform {
public:
    struct Request {
        QString url;
        HttpHeaders headers;
    };

    std::shared_ptr<IUpnpDeviceFinder> createFinder() override {
        return std::make_shared<FakeFinder>(&devices, &upnpLog);
    }
    HttpResponse httpGet(const QString& url, const HttpHeaders& headers) override {
        requests.push_back({url, headers});
        if (const std::optional<HttpResponse> status = statusAnswer(url, headers))
            return *status;
        const auto answer = pages.constFind(url);
        const bool known = answer != pages.constEnd();
        if (url.isEmpty() || !url.startsWith(QStringLiteral("http://")) || (!known && !answerUnknownWith404))
            throw Error(QStringLiteral("Could not connect to ") + url);
        HttpResponse response;
        response.status = known ? 200 : 404;
        response.body = known ? *answer : QByteArray("<html>Not Found</html>");
        return response;
    }
    // A REST service answers only where `statuses` names its URL.
    HttpResponse httpPost(const QString& url, const QByteArray&, const HttpHeaders& headers) override {
        requests.push_back({url, headers});
        if (const std::optional<HttpResponse> status = statusAnswer(url, headers))
            return *status;
        throw Error(QStringLiteral("Could not connect to ") + url);
    }
    // Judged against the pretend interfaces alone.
    bool isLocalAddress(const QHostAddress& host) override {
        return LocalNetworks::contains(host, interfaces);
    }
    std::optional<QString> localAddress() override { return address; }
    std::optional<QString> macLookup(const QString& ipv4) override {
        macLookups.append(ipv4);
        return mac;
    }

    // The value of a header of one request; empty when it was not sent.
    static QByteArray header(const Request& request, const QByteArray& name) {
        for (const auto& [key, value] : request.headers)
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                return value;
        return {};
    }

    QStringList requestedUrls() const {
        QStringList urls;
        for (const Request& request : requests)
            urls.append(request.url);
        return urls;
    }

    std::vector<std::shared_ptr<FakeDevice>> devices;
    QMap<QString, QByteArray> pages;
    // A reachable device answers any other URL with its error page.
    bool answerUnknownWith404 = false;
    std::vector<Request> requests;
    QStringList upnpLog;
    std::optional<QString> address = QStringLiteral("127.0.0.1");
    std::optional<QString> mac = QStringLiteral("00-1a-2b-3c-4d-5e");
    QStringList macLookups;
    // URLs answered with this status and an empty body (before `pages`); `accepted` turns the answer
    // into 200 for a request that carries this Authorization, as a device that checks a PIN does.
    QMap<QString, long> statuses;
    // URLs answered as given, before `statuses`.
    QMap<QString, HttpResponse> answers;
    QByteArray accepted;
    // The address entries of this computer's pretend interfaces that are up.
    QList<QNetworkAddressEntry> interfaces;

private:
    std::optional<HttpResponse> statusAnswer(const QString& url, const HttpHeaders& headers) const {
        if (const auto answer = answers.constFind(url); answer != answers.constEnd())
            return *answer;
        const auto status = statuses.constFind(url);
        if (status == statuses.constEnd())
            return std::nullopt;
        HttpResponse response;
        const Request request{url, headers};
        response.status = !accepted.isEmpty() && header(request, "Authorization") == accepted ? 200 : *status;
        return response;
    }
};

// A device that answers every request with one fixed answer.
class CannedAnswerPlatform : public FakeDevicePlatform {
public:
    HttpResponse httpGet(const QString& url, const HttpHeaders& headers) override {
        requests.push_back({url, headers});
        return answer;
    }
    HttpResponse httpPost(const QString& url, const QByteArray&, const HttpHeaders& headers) override {
        requests.push_back({url, headers});
        return answer;
    }
    HttpResponse answer;
};

} // namespace zappit::testing
