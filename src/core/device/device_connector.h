#pragma once

#include "core/device/device_session.h"
#include "core/platform/time/deadline.h"
#include "core/device/rest_pairing.h"

#include <QString>

#include <functional>

namespace zappit {

// Turns the session's remembered UDN into a working connection: finds the device, takes its IRCC
// service, derives the base URL of its X-CERS actions, forms the client identity and registers.
// Each stage that fails tells the user through the warning sink, which the main window makes silent
// in automation start. A stage fails on Error, the failure of a device or the network; anything else
// leaves as a fault of the program.
class DeviceConnector {
public:
    using TextSink = std::function<void(const QString&)>;

    static inline const QString cannotFindDevice =
        QStringLiteral(QT_TRANSLATE_NOOP("zappit::DeviceConnector", "Cannot Initialize Remote Device !"));
    static inline const QString cannotTakeIrccService =
        QStringLiteral(QT_TRANSLATE_NOOP("zappit::DeviceConnector", "Cannot Initialize IRCC service !"));
    static inline const QString cannotGetXCersUrl =
        QStringLiteral(QT_TRANSLATE_NOOP("zappit::DeviceConnector", "Cannot get Sony X_CERS URL !"));
    static inline const QString cannotRegister =
        QStringLiteral(QT_TRANSLATE_NOOP("zappit::DeviceConnector", "Cannot Register Device !"));

    // The longest a connection takes, whatever the device does; time in the warnings' (or any other
    // modal) windows does not count.
    static constexpr std::chrono::milliseconds kDeadline{10000};
    // Progress texts, for a window that is already on screen.
    static inline const QString lookingForDevice =
        QStringLiteral(QT_TRANSLATE_NOOP("zappit::DeviceConnector", "Looking for the device..."));
    static inline const QString readingDocuments =
        QStringLiteral(QT_TRANSLATE_NOOP("zappit::DeviceConnector", "Reading the device's documents..."));
    static inline const QString registering =
        QStringLiteral(QT_TRANSLATE_NOOP("zappit::DeviceConnector", "Registering with the device..."));

    static inline const QString restBaseTag = QStringLiteral("av:X_ScalarWebAPI_BaseURL");

    // How far a connection got. NotPaired: the device wants a PIN that nobody entered; commands will
    // be refused, and nobody is told again at this start.
    enum class Outcome { NoDevice, NoBaseUrl, NotRegistered, NotPaired, Registered };

    // warn receives each failure's message; showFriendlyName the name of the device found.
    DeviceConnector(DeviceSession& session, TextSink warn, TextSink showFriendlyName);

    // Asks for the PIN a device shows; without one (automation start) nothing is asked.
    void setPinPrompt(PinPrompt prompt) { pinPrompt_ = std::move(prompt); }

    Outcome connectDevice();
    // Asks the device for its own MAC (for waking it later) when it is not known yet and this
    // connection read the device's documents: a start with the device remembered makes no request
    // more than it did.
    void learnDeviceMac();
    // True once this connection registered (or paired): the device answers and knows the program.
    bool connectedForMac() const;
    // Asks a connected device for its own MAC while none is known, whatever this connection read: for a
    // device remembered before its MAC was learned, once the remote is up.
    void askDeviceMac();

    // Receives what the connection waits for at each stage.
    void setProgressSink(TextSink progress) { progress_ = std::move(progress); }
    // Counts the connection's time; pause it (Deadline::Pause) while the user has a window to answer.
    Deadline& deadline() { return deadline_; }
    void setClock(Deadline::Clock clock) { deadline_ = Deadline(kDeadline, std::move(clock)); }

private:
    void warn(const QString& text);
    void progress(const QString& text) const;
    HttpResponse get(const QString& url, const HttpHeaders& headers = {});
    PinPrompt userPinPrompt();
    bool findDevice();
    void takeIrccService();
    bool findBaseUrl();
    QString deriveBaseUrl();
    void formClientIdentity();
    Outcome registerClient();
    Outcome pairOverRest();
    std::optional<QString> restDeviceMac() const;

    DeviceSession& session_;
    TextSink warn_;
    TextSink showFriendlyName_;
    TextSink progress_;
    Deadline deadline_{kDeadline};
    PinPrompt pinPrompt_;
    bool readDocuments_ = false;
    bool registered_ = false;
};

} // namespace zappit
