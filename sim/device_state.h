#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace zappit::sim {

// What a user would see on the device: the effect of the commands and texts it received.
struct DeviceState {
    QString lastCommand; // name of the last accepted IRCC code
    QString lastCode;
    int volume = 20;
    int channel = 1;
    std::optional<QString> textField;         // empty optional: no input field open
    QStringList registeredClients;            // names of the clients that registered, in order
    std::optional<QString> pinOnScreen;       // the PIN the device shows for pairing, while it shows one
    QString power = QStringLiteral("active"); // "active", or "standby" (network standby)
    QString input = QStringLiteral("extInput:hdmi?port=1"); // the external input on the screen
    QString app;                                            // the app started last, until an input is chosen

    void applyCommand(const QString& name, const QString& code);
    // The codes a TV in network standby still carries out.
    static bool isPowerCommand(const QString& name);
    QJsonObject toJson() const;
    static DeviceState fromJson(const QJsonObject& json);

    bool operator==(const DeviceState&) const = default;
};

} // namespace zappit::sim
