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
    std::optional<QString> textField;   // empty optional: no input field open
    QStringList registeredClients;      // names of the clients that registered, in order
    std::optional<QString> pinOnScreen; // the PIN the device shows for pairing, while it shows one

    void applyCommand(const QString& name, const QString& code);
    QJsonObject toJson() const;
    static DeviceState fromJson(const QJsonObject& json);

    bool operator==(const DeviceState&) const = default;
};

} // namespace zappit::sim
