#pragma once

#include "device/device_session.h"

#include <QString>

#include <functional>

namespace zappit {

// Turns the session's remembered UDN into a working connection: finds the device, takes its IRCC
// service, derives the base URL of its X-CERS actions, forms the client identity and registers.
// Each stage that fails tells the user through the warning sink, which the main window makes silent
// in automation start.
class DeviceConnector {
public:
    using TextSink = std::function<void(const QString&)>;

    static inline const QString cannotFindDevice = QStringLiteral("Cannot Initialize Remote Device !");
    static inline const QString cannotTakeIrccService = QStringLiteral("Cannot Initialize IRCC service !");
    static inline const QString cannotGetXCersUrl = QStringLiteral("Cannot get Sony X_CERS URL !");
    static inline const QString cannotRegister = QStringLiteral("Cannot Register Device !");

    // How far a connection got.
    enum class Outcome { NoDevice, NoBaseUrl, NotRegistered, Registered };

    // warn receives each failure's message; showFriendlyName the name of the device found.
    DeviceConnector(DeviceSession& session, TextSink warn, TextSink showFriendlyName);

    Outcome connectDevice();
    // Asks the device for its own MAC (for waking it later) when it is not known yet and this
    // connection read the device's documents: a start with the device remembered makes no request
    // more than it did.
    void learnDeviceMac();

private:
    bool findDevice();
    void takeIrccService();
    bool findBaseUrl();
    QString deriveBaseUrl();
    void formClientIdentity();
    bool registerClient();
    std::shared_ptr<IUpnpDevice> findAtLocation();

    DeviceSession& session_;
    TextSink warn_;
    TextSink showFriendlyName_;
    bool readDocuments_ = false;
    bool registered_ = false;
};

} // namespace zappit
