/*
 * Builds the compact JSON-RPC 1.0 request bodies for power, input and app calls, and reads the
 * device's answers back into plain values. Every reader goes through result(), which checks the
 * JSON-RPC error member first, then HTTP 401/403, then requires status 200 with a result array.
 * inputs() and apps() also go through firstList() for the array at result[0] and its size cap.
 * Names from the device pass through plainName() before they reach a RestChoice, words() turns
 * error codes into the text a RestCallError carries, and find() picks one RestChoice by URI first
 * and by name or title second.
 */
#include "core/device/rest_control_answers.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

namespace zappit {

namespace {

// A name from the device goes on one line of a menu or a terminal, and no longer than a name can be.
QString plainName(const QJsonValue& value) {
    // Cuts to kMaxNameLength (256) UTF-16 units before cleaning, so a huge string from the network
    // costs no more than a name can; a value that is not a JSON string gives an empty name.
    QString text = value.toString().left(RestControlAnswers::kMaxNameLength);
    // Control characters and the Unicode line and paragraph separators become spaces, so a name
    // cannot break a menu line or a terminal row; e.g. "HDMI\n1" becomes "HDMI 1".
    for (QChar& c : text)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = u' ';
    // Trimming after the replacement drops the spaces that leading or trailing controls turned
    // into, so a name made only of controls ends up empty and the callers skip that entry.
    return text.trimmed();
}

// noList and tooLong: why, when the answer holds no list or a list too long.
QJsonArray firstList(long httpStatus, const QByteArray& json, const QString& noList, const QString& tooLong) {
    // result() has already thrown for error answers and bad statuses; at(0) of an empty result
    // array gives an undefined value, which fails the isArray check below and throws noList.
    const QJsonValue list = RestControlAnswers::result(httpStatus, json).at(0);
    if (!list.isArray())
        throw Error(noList);
    // A list of exactly kMaxChoices (512) entries passes; one of 513 throws tooLong instead of
    // being cut short.
    if (list.toArray().size() > RestControlAnswers::kMaxChoices)
        throw Error(tooLong);
    return list.toArray();
}

// Accepts a JSON true or the exact string "true"; any other value, "True" included, counts as
// false.
bool isTrue(const QJsonValue& value) {
    return value.toBool(false) || value.toString() == QLatin1String("true");
}

} // namespace

// Every request is one object with method, params, id and version "1.0", written compact so it
// goes out on one line; each builder below passes its own fixed id.
QByteArray RestControlAnswers::request(const QString& method, const QJsonArray& params, int id) {
    const QJsonObject call{{QStringLiteral("method"), method},
                           {QStringLiteral("params"), params},
                           {QStringLiteral("id"), id},
                           {QStringLiteral("version"), QStringLiteral("1.0")}};
    return QJsonDocument(call).toJson(QJsonDocument::Compact);
}

QByteArray RestControlAnswers::getPowerStatus() {
    return request(QStringLiteral("getPowerStatus"), {}, 50);
}

QByteArray RestControlAnswers::setPowerStatus(bool on) {
    // params holds one object, so setPowerStatus(true) writes "params":[{"status":true}].
    return request(QStringLiteral("setPowerStatus"), {QJsonObject{{QStringLiteral("status"), on}}}, 55);
}

QByteArray RestControlAnswers::getCurrentExternalInputsStatus() {
    return request(QStringLiteral("getCurrentExternalInputsStatus"), {}, 105);
}

QByteArray RestControlAnswers::setPlayContent(const QString& uri) {
    return request(QStringLiteral("setPlayContent"), {QJsonObject{{QStringLiteral("uri"), uri}}}, 101);
}

QByteArray RestControlAnswers::getApplicationList() {
    return request(QStringLiteral("getApplicationList"), {}, 60);
}

QByteArray RestControlAnswers::setActiveApp(const QString& uri) {
    // data goes along as an empty string beside the URI.
    return request(QStringLiteral("setActiveApp"),
                   {QJsonObject{{QStringLiteral("uri"), uri}, {QStringLiteral("data"), QString()}}}, 601);
}

QJsonArray RestControlAnswers::result(long httpStatus, const QByteArray& json) {
    // Bytes that are not a JSON object give an empty object, so they fall through to the status
    // check and end as the plain Error rather than a crash.
    const QJsonObject answer = QJsonDocument::fromJson(json).object();
    const QJsonValue error = answer.value(QStringLiteral("error"));
    // Only the array form [code, text] becomes a RestCallError here, and it wins over the HTTP
    // status; with any other form the answer must still pass the checks below.
    if (error.isArray()) {
        // A missing or non-numeric code becomes 0, for which words() uses its default text.
        const int code = error.toArray().at(0).toInt(0);
        throw RestCallError(code, words(code, plainName(error.toArray().at(1))));
    }
    // Checked before the result, so a refused call without a JSON-RPC error still becomes a
    // RestCallError with code 401 or 403 and the pairing hint from words().
    if (httpStatus == 401 || httpStatus == 403)
        throw RestCallError(int(httpStatus), words(int(httpStatus)));
    const QJsonValue result = answer.value(QStringLiteral("result"));
    // Any other status, or a 200 without a result array, is not a REST answer; e.g. an HTML page
    // sent with status 500 ends here with "(HTTP status 500)".
    if (httpStatus != 200 || !result.isArray())
        throw Error(QCoreApplication::translate(
                        "zappit::RestControlAnswers",
                        "The device's answer is not one of its REST service (HTTP status %1).")
                        .arg(httpStatus));
    return result.toArray();
}

QString RestControlAnswers::powerStatus(long httpStatus, const QByteArray& json) {
    // Expects result [{"status": "..."}]; a missing object or field yields an empty string and so
    // the Error below.
    const QString status =
        result(httpStatus, json).at(0).toObject().value(QStringLiteral("status")).toString();
    if (status != QLatin1String("active") && status != QLatin1String("standby"))
        throw Error(QCoreApplication::translate("zappit::RestControlAnswers",
                                                "The device's answer holds no power status."));
    return status;
}

std::vector<RestChoice> RestControlAnswers::inputs(long httpStatus, const QByteArray& json) {
    std::vector<RestChoice> choices;
    for (const QJsonValue& entry :
         firstList(httpStatus, json,
                   QCoreApplication::translate("zappit::RestControlAnswers",
                                               "The device's answer holds no list of inputs."),
                   QCoreApplication::translate("zappit::RestControlAnswers",
                                               "The device's list of inputs is too long."))) {
        // An entry that is not an object reads as an empty object and is skipped below for lacking
        // a URI.
        const QJsonObject input = entry.toObject();
        const QString title = plainName(input.value(QStringLiteral("title")));
        const QString label = plainName(input.value(QStringLiteral("label")));
        const QString uri = input.value(QStringLiteral("uri")).toString();
        // An entry needs a URI and a title or label to be chosen by; others are dropped one by one
        // instead of failing the whole list.
        if (uri.isEmpty() || (title.isEmpty() && label.isEmpty()))
            continue;
        // The label is the shown name when set; e.g. title "HDMI 1" with label "Console" gives
        // name "Console" and title "HDMI 1", and find() matches either.
        choices.push_back(
            {label.isEmpty() ? title : label, title, uri, isTrue(input.value(QStringLiteral("status")))});
    }
    return choices;
}

std::vector<RestChoice> RestControlAnswers::apps(long httpStatus, const QByteArray& json) {
    std::vector<RestChoice> choices;
    for (const QJsonValue& entry :
         firstList(httpStatus, json,
                   QCoreApplication::translate("zappit::RestControlAnswers",
                                               "The device's answer holds no list of apps."),
                   QCoreApplication::translate("zappit::RestControlAnswers",
                                               "The device's list of apps is too long."))) {
        const QJsonObject app = entry.toObject();
        const QString title = plainName(app.value(QStringLiteral("title")));
        const QString uri = app.value(QStringLiteral("uri")).toString();
        // Apps carry no status here, so current is false and the name is the title.
        if (!uri.isEmpty() && !title.isEmpty())
            choices.push_back({title, title, uri, false});
    }
    return choices;
}

void RestControlAnswers::done(long httpStatus, const QByteArray& json) {
    // Only result()'s checks matter: a return means the call succeeded, a throw carries the
    // refusal.
    result(httpStatus, json);
}

QString RestControlAnswers::words(int code, const QString& deviceText) {
    // Codes with their own sentence ignore deviceText; 401 and 403 are the HTTP statuses result()
    // passes in as codes.
    switch (code) {
    case 40005:
        return QCoreApplication::translate("zappit::RestControlAnswers",
                                           "The screen is off: turn it on first.");
    case 3:
        return QCoreApplication::translate("zappit::RestControlAnswers",
                                           "The device has no such input or app.");
    case 12:
    case 15:
        return QCoreApplication::translate("zappit::RestControlAnswers", "The device does not offer this.");
    case 7:
        return QCoreApplication::translate("zappit::RestControlAnswers", "The device cannot do this now.");
    case 401:
    case 403:
        return QCoreApplication::translate("zappit::RestControlAnswers",
                                           "The device refused: pair with it again.");
    default:
        // The two-placeholder form fills %1 and %2 in one arg() call, so a device text that itself
        // holds "%1" is not substituted again; e.g. code 9 with "busy" reads "The device answered
        // with error 9: busy".
        return deviceText.isEmpty() ? QCoreApplication::translate("zappit::RestControlAnswers",
                                                                  "The device answered with error %1.")
                                          .arg(code)
                                    : QCoreApplication::translate("zappit::RestControlAnswers",
                                                                  "The device answered with error %1: %2")
                                          .arg(QString::number(code), deviceText);
    }
}

std::optional<RestChoice> RestControlAnswers::find(const std::vector<RestChoice>& choices,
                                                   const QString& nameOrUri) {
    // Blank input matches nothing: an input kept for its label alone has an empty title, which a
    // blank name would otherwise match.
    const QString wanted = nameOrUri.trimmed();
    if (wanted.isEmpty())
        return std::nullopt;
    // URIs are tried over the whole list before any name, so a URI that equals another entry's
    // name still picks its own entry; URIs compare case-sensitively, names and titles do not.
    for (const RestChoice& choice : choices)
        if (choice.uri == wanted)
            return choice;
    // When several names or titles match, the first choice in list order wins.
    for (const RestChoice& choice : choices)
        if (choice.name.compare(wanted, Qt::CaseInsensitive) == 0 ||
            choice.title.compare(wanted, Qt::CaseInsensitive) == 0)
            return choice;
    return std::nullopt;
}

} // namespace zappit
