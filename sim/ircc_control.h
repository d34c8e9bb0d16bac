#pragma once

#include "http_answer.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

namespace zappit::sim {

// The IRCC service's control point: checks an X_SendIRCC call as strictly as the devices do.
class IrccControl {
public:
    struct Result {
        HttpAnswer answer;
        std::optional<QString> acceptedCode; // set when the device carried the command out
    };

    IrccControl(QHash<QString, QString> commands, QByteArray okResponse);

    Result handle(const QString& soapAction, const QByteArray& envelope) const;
    static HttpAnswer fault(int code, const QString& description);

private:
    QHash<QString, QString> commands_;
    QByteArray okResponse_;
};

} // namespace zappit::sim
