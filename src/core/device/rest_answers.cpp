/*
 * Builds and reads the JSON-RPC bodies of the device's REST API. request and actRegisterRequest
 * produce compact objects carrying method, params, id and version "1.0". remoteControllerInfo
 * throws Error on an answer it cannot use, while error and authCookie return nothing instead.
 * pretty falls back to the raw text.
 */
#include "core/device/rest_answers.h"

#include "core/platform/error.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkCookie>

namespace zappit {

QByteArray RestAnswers::actRegisterRequest(const QString& clientId, const QString& nickname) {
    const QJsonObject client{{QStringLiteral("clientid"), clientId}, {QStringLiteral("nickname"), nickname}};
    // The WOL entry repeats clientid and nickname and adds value and function, so params becomes
    // [client, [wakeOnLan]].
    QJsonObject wakeOnLan = client;
    wakeOnLan.insert(QStringLiteral("value"), QStringLiteral("yes"));
    wakeOnLan.insert(QStringLiteral("function"), QStringLiteral("WOL"));
    const QJsonObject call{{QStringLiteral("method"), QStringLiteral("actRegister")},
                           {QStringLiteral("params"), QJsonArray{client, QJsonArray{wakeOnLan}}},
                           {QStringLiteral("id"), 1},
                           {QStringLiteral("version"), QStringLiteral("1.0")}};
    return QJsonDocument(call).toJson(QJsonDocument::Compact);
}

QByteArray RestAnswers::request(const QString& method, int id) {
    const QJsonObject call{{QStringLiteral("method"), method},
                           {QStringLiteral("params"), QJsonArray()},
                           {QStringLiteral("id"), id},
                           {QStringLiteral("version"), QStringLiteral("1.0")}};
    return QJsonDocument(call).toJson(QJsonDocument::Compact);
}

std::vector<RestCommand> RestAnswers::remoteControllerInfo(const QByteArray& json) {
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (!doc.isObject())
        throw Error(
            QCoreApplication::translate("zappit::RestAnswers", "The device's command list is not JSON."));
    const QJsonObject answer = doc.object();
    if (answer.contains(QStringLiteral("error")))
        throw Error(QCoreApplication::translate("zappit::RestAnswers",
                                                "The device refused to give its command list."));
    const QJsonArray result = answer.value(QStringLiteral("result")).toArray();
    // Only the second element of result holds the list, as in [x, [{name, value}, ...]]; the first
    // is not read.
    if (result.size() < 2 || !result.at(1).isArray())
        throw Error(
            QCoreApplication::translate("zappit::RestAnswers", "The device's answer holds no command list."));
    const QJsonArray entries = result.at(1).toArray();
    // A list longer than kMaxCommands is rejected whole rather than cut short.
    if (entries.size() > kMaxCommands)
        throw Error(
            QCoreApplication::translate("zappit::RestAnswers", "The device's command list is too long."));
    std::vector<RestCommand> commands;
    for (const QJsonValue& entry : entries) {
        const QJsonObject command = entry.toObject();
        const QString name = command.value(QStringLiteral("name")).toString();
        const QString value = command.value(QStringLiteral("value")).toString();
        // Entries that are not objects, or that lack a name or a value, become empty strings
        // through toObject or toString and are skipped.
        if (!name.isEmpty() && !value.isEmpty())
            commands.push_back({name, value});
    }
    return commands;
}

std::optional<RestError> RestAnswers::error(const QByteArray& json) {
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    // Invalid JSON gives a null document, which is not an object, so nothing is returned.
    if (!doc.isObject() || !doc.object().contains(QStringLiteral("error")))
        return std::nullopt;
    const QJsonValue member = doc.object().value(QStringLiteral("error"));
    RestError error;
    // Two shapes are read: [code, message] or {code, message}. Missing array items read as 0 and
    // empty, and any other shape still returns a RestError that is left as constructed.
    if (member.isArray()) {
        error.code = member.toArray().at(0).toInt();
        error.message = member.toArray().at(1).toString();
    } else if (member.isObject()) {
        error.code = member.toObject().value(QStringLiteral("code")).toInt();
        error.message = member.toObject().value(QStringLiteral("message")).toString();
    }
    return error;
}

std::optional<AuthCookie> RestAnswers::authCookie(const QList<QByteArray>& setCookies) {
    for (const QByteArray& header : setCookies) {
        for (const QNetworkCookie& cookie : QNetworkCookie::parseCookies(header)) {
            // The first auth cookie with a non-empty value wins.
            if (cookie.name() != "auth" || cookie.value().isEmpty())
                continue;
            // A token that would not go back as one header line is not one the device could want.
            if (cookie.value().contains(';') || cookie.value().contains('\r') ||
                cookie.value().contains('\n'))
                continue;
            AuthCookie result;
            // Stored as the raw name=value form, auth=token.
            result.value = QString::fromLatin1(cookie.toRawForm(QNetworkCookie::NameAndValueOnly));
            // A session cookie leaves expiry unset.
            if (!cookie.isSessionCookie())
                result.expiry = cookie.expirationDate().toUTC();
            return result;
        }
    }
    return std::nullopt;
}

QString RestAnswers::pretty(const QByteArray& json) {
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    // Text that is not JSON comes back unchanged.
    return doc.isNull() ? QString::fromUtf8(json) : QString::fromUtf8(doc.toJson(QJsonDocument::Indented));
}

} // namespace zappit
