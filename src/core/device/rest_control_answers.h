#pragma once

#include "core/platform/error.h"

#include <QByteArray>
#include <QJsonArray>
#include <QString>

#include <optional>
#include <vector>

namespace zappit {

// The device answered a REST call with an error (a JSON-RPC error, or HTTP 401 or 403): its code, and
// the words the user reads.
class RestCallError : public Error {
public:
    RestCallError(int code, const QString& text) : Error(text), code_(code) {}
    int code() const { return code_; }

private:
    int code_;
};

// An input or an app as the device lists it: the name shown (an input's label when set, else its title;
// an app's title), its title when that differs, its URI, and whether it is on the screen now.
struct RestChoice {
    QString name;
    QString title;
    QString uri;
    bool current = false;
    bool operator==(const RestChoice&) const = default;
};

// The JSON-RPC requests for power, inputs and apps, and the readers of their answers. The answers come
// from the network: anything else than the expected shape is an Error, never a crash, and the device's
// texts are kept as plain text.
class RestControlAnswers {
public:
    // More inputs or apps than any TV has is not a list.
    static constexpr qsizetype kMaxChoices = 512;
    static constexpr qsizetype kMaxNameLength = 256;

    static QByteArray request(const QString& method, const QJsonArray& params, int id);
    static QByteArray getPowerStatus();
    static QByteArray setPowerStatus(bool on);
    static QByteArray getCurrentExternalInputsStatus();
    static QByteArray setPlayContent(const QString& uri);
    static QByteArray getApplicationList();
    static QByteArray setActiveApp(const QString& uri);

    // The result array of an answer; throws RestCallError for an error answer or HTTP 401/403, Error
    // for anything that is not a JSON-RPC answer.
    static QJsonArray result(long httpStatus, const QByteArray& json);
    // "active" or "standby".
    static QString powerStatus(long httpStatus, const QByteArray& json);
    static std::vector<RestChoice> inputs(long httpStatus, const QByteArray& json);
    static std::vector<RestChoice> apps(long httpStatus, const QByteArray& json);
    // The answer of a set call: returns when the device carried it out.
    static void done(long httpStatus, const QByteArray& json);

    // What an error code means to the user; the device's own text for codes without words of ours.
    static QString words(int code, const QString& deviceText = {});
    // The choice named by `nameOrUri`: its URI, or its name or title in any case.
    static std::optional<RestChoice> find(const std::vector<RestChoice>& choices, const QString& nameOrUri);
};

} // namespace zappit
