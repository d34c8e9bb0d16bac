#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace zappit {

// One entry of a device's REST command list: a command's name and its IRCC code.
struct RestCommand {
    QString name;
    QString value;
    bool operator==(const RestCommand&) const = default;
};

// The pairing cookie a device handed out: "auth=<token>" and when it runs out (UTC; invalid when the
// device named no end).
struct AuthCookie {
    QString value;
    QDateTime expiry;
};

// The `error` member of a JSON-RPC answer: its code (0 when it names none) and text.
struct RestError {
    int code = 0;
    QString message;
};

// The JSON-RPC requests this program makes to a device's REST service, and the readers of its answers.
// The answers come from the network: anything else than the expected shape is an error, never a crash.
class RestAnswers {
public:
    // More commands than any remote has is not a command list.
    static constexpr qsizetype kMaxCommands = 1024;

    // actRegister with this client's id and name, asking for the Wake-on-LAN function as well.
    static QByteArray actRegisterRequest(const QString& clientId, const QString& nickname);
    static QByteArray request(const QString& method, int id);

    // getRemoteControllerInfo's result[1], entries without a name or value left out. Throws Error when
    // the answer is not that shape or carries a JSON-RPC error.
    static std::vector<RestCommand> remoteControllerInfo(const QByteArray& json);
    // The answer's `error` member, as [code, text] or {"code", "message"}; nothing when the answer
    // has none (or is no JSON object at all).
    static std::optional<RestError> error(const QByteArray& json);
    // The "auth" cookie among Set-Cookie header values; empty when none is there.
    static std::optional<AuthCookie> authCookie(const QList<QByteArray>& setCookies);
    // The answer indented for reading; the bytes as text when they are not JSON.
    static QString pretty(const QByteArray& json);
};

} // namespace zappit
