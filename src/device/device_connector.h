#pragma once

#include "device/device_session.h"
#include "device/rest_pairing.h"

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

    static inline const QString restBaseTag = QStringLiteral("av:X_ScalarWebAPI_BaseURL");

    // How far a connection got. NotPaired: the device wants a PIN that nobody entered; commands will
    // be refused, and nobody is told again at this start.
    enum class Outcome { NoDevice, NoBaseUrl, NotRegistered, NotPaired, Registered };

    // warn receives each failure's message; showFriendlyName the name of the device found.
    DeviceConnector(DeviceSession& session, TextSink warn, TextSink showFriendlyName);

    // Asks for the PIN a device shows; without one (automation start) nothing is asked.
    void setPinPrompt(PinPrompt prompt) { pinPrompt_ = std::move(prompt); }

    Outcome connectDevice();

private:
    bool findDevice();
    void takeIrccService();
    bool findBaseUrl();
    QString deriveBaseUrl();
    void formClientIdentity();
    Outcome registerClient();
    Outcome pairOverRest();

    DeviceSession& session_;
    TextSink warn_;
    TextSink showFriendlyName_;
    PinPrompt pinPrompt_;
};

} // namespace zappit
