/*
 * Builds the URLs used to register a client with a device's X-CERS service. baseUrlFromActionList
 * picks one action's url from the parsed action list and cuts it down to a base. The two
 * registration builders then append their own path to that base, followed by the same name,
 * registration type and deviceId query.
 */
#include "core/device/x_cers_urls.h"

#include "core/device/query_encoding.h"

namespace zappit {

namespace {

QString registrationQuery(const QString& clientName, const QString& clientId) {
    // The name is made of "Zappit_" and hexadecimal digits only, so it goes in as it is.
    return QStringLiteral("name=") + clientName + QStringLiteral("&registrationType=initial&deviceId=") +
           encodeQueryValue(clientId);
}

} // namespace

QString XCersUrls::cutBeforeLastSlash(const QString& url) {
    const qsizetype slash = url.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : url.left(slash);
}

// The walk stops at the first action named "register". A nameless action met before that ends the
// walk at once, even if a later action is named "register".
QString XCersUrls::baseUrlFromActionList(const XmlDocument& actionList, const QString& actionListUrl) {
    const std::vector<XmlElement> actions = actionList.elementsByTagName(QStringLiteral("action"));
    if (actions.empty())
        return cutBeforeLastSlash(actionListUrl);
    const XmlElement* chosen = nullptr;
    for (const XmlElement& action : actions) {
        const std::optional<QString> name = action.attribute(QStringLiteral("name"));
        // An action without a name ends the walk, and the list's own URL is used.
        if (!name)
            return cutBeforeLastSlash(actionListUrl);
        if (*name == QLatin1String("register")) {
            chosen = &action;
            break;
        }
    }
    // With no "register" action, the first action's url is used. If the chosen action has no url
    // attribute, the list's own URL is cut instead.
    if (!chosen)
        chosen = &actions.front();
    const std::optional<QString> url = chosen->attribute(QStringLiteral("url"));
    return cutBeforeLastSlash(url ? *url : actionListUrl);
}

QString XCersUrls::firstRegistrationUrl(const QString& baseUrl, const QString& clientName,
                                        const QString& clientId) {
    // The path is "/register?" followed by the query; the next builder puts the query after
    // "/?action=register&" instead.
    return baseUrl + QStringLiteral("/register?") + registrationQuery(clientName, clientId);
}

QString XCersUrls::secondRegistrationUrl(const QString& baseUrl, const QString& clientName,
                                         const QString& clientId) {
    return baseUrl + QStringLiteral("/?action=register&") + registrationQuery(clientName, clientId);
}

} // namespace zappit
