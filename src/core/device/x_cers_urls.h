#pragma once

#include "core/platform/http/xml_document.h"

#include <QString>

namespace zappit {

// The URLs of a device's X-CERS actions.
class XCersUrls {
public:
    static inline const QString actionListTag = QStringLiteral("av:X_CERS_ActionList_URL");

    // Everything before the last "/"; empty when there is none.
    static QString cutBeforeLastSlash(const QString& url);
    // The base URL from an action list: the url of the action named exactly "register", else of
    // the first action, cut before its last "/". When the list has no usable action, the action
    // list's own URL cut the same way.
    static QString baseUrlFromActionList(const XmlDocument& actionList, const QString& actionListUrl);
    // The two registration requests, in the order they are made.
    static QString firstRegistrationUrl(const QString& baseUrl, const QString& clientName,
                                        const QString& clientId);
    static QString secondRegistrationUrl(const QString& baseUrl, const QString& clientName,
                                         const QString& clientId);
};

} // namespace zappit
