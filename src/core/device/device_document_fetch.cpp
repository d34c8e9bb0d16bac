/*
 * Builds the lines that the document viewer shows. It picks the URL for the mode, fetches it, and
 * adds a status line for any answer outside 2xx. It then adds the REST answer pretty-printed, or
 * else the root element of the XML.
 */
#include "core/device/device_document_fetch.h"

#include "core/device/rest_answers.h"
#include "core/platform/error.h"

#include <QCoreApplication>

namespace zappit {

QString DeviceDocumentFetch::captionPrefix(ViewerMode mode) {
    return mode == ViewerMode::CommandList
               ? QCoreApplication::translate("zappit::CommandListViewer", "IRCC Commandlist for ")
               : QCoreApplication::translate("zappit::CommandListViewer", "Device document for ");
}

QString DeviceDocumentFetch::urlFor(ViewerMode mode, const DeviceSession& session) {
    // DeviceDocument shows the description at documentUrl. The command list prefers the REST
    // source and falls back to the X-CERS getRemoteCommandList under baseUrl.
    if (mode != ViewerMode::CommandList)
        return session.documentUrl;
    return session.hasRestCommandList() ? session.restCommandListUrl()
                                        : session.baseUrl + QStringLiteral("/getRemoteCommandList");
}

QString DeviceDocumentFetch::headerLine(const QString& url) {
    return QStringLiteral("-- ") + url + QStringLiteral(" --");
}

QString DeviceDocumentFetch::statusLine(long status) {
    return QStringLiteral("-- the device answered with HTTP status %1 --").arg(status);
}

QStringList DeviceDocumentFetch::fetch(ViewerMode mode, const DeviceSession& session) {
    const QString url = urlFor(mode, session);
    // Only the command list can come from REST, and only when the session offers it.
    const bool rest = mode == ViewerMode::CommandList && session.hasRestCommandList();
    HttpResponse answer;
    try {
        answer = rest ? session.restCommandList() : session.xcersGet(url);
    } catch (const Error&) {
        // A request that could not be made gives an empty list, so the viewer shows nothing at
        // all, not even a header.
        return {};
    }
    QStringList lines{headerLine(url)};
    // A refusal would otherwise read as a device without commands.
    if (answer.status < 200 || answer.status > 299)
        lines.append(statusLine(answer.status));
    if (rest) {
        lines.append(RestAnswers::pretty(answer.body).trimmed());
        return lines;
    }
    QString root = answer.xml().rootXml();
    // The serialiser ends with a line break; the text area would show it as an empty last line.
    if (root.endsWith(QLatin1Char('\n')))
        root.chop(1);
    // An answer with no root element adds nothing, leaving only the header line and any status
    // line.
    if (!root.isEmpty())
        lines.append(root);
    return lines;
}

} // namespace zappit
