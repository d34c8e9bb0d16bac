/*
 * Chooses the caption prefix and URL by mode and fetches the document as viewer lines. A command
 * list from a session with a REST list comes back as its pretty-printed body. Every other case is
 * an XML GET whose root element is serialised. An exception in either path gives an empty list.
 */
#include "windows/device_document_fetch.h"

#include "device/rest_answers.h"

#include <QCoreApplication>

namespace zappit {

QString DeviceDocumentFetch::captionPrefix(ViewerMode mode) {
    return mode == ViewerMode::CommandList
               ? QCoreApplication::translate("zappit::TForm4", "IRCC Commandlist for ")
               : QCoreApplication::translate("zappit::TForm4", "Device document for ");
}

QString DeviceDocumentFetch::urlFor(ViewerMode mode, const DeviceSession& session) {
    if (mode != ViewerMode::CommandList)
        return session.documentUrl;
    return session.hasRestCommandList() ? session.restCommandListUrl()
                                        : session.baseUrl + QStringLiteral("/getRemoteCommandList");
}

QString DeviceDocumentFetch::headerLine(const QString& url) {
    return QStringLiteral("-- ") + url + QStringLiteral(" --");
}

QStringList DeviceDocumentFetch::fetch(ViewerMode mode, const DeviceSession& session) {
    const QString url = urlFor(mode, session);
    if (mode == ViewerMode::CommandList && session.hasRestCommandList()) {
        try {
            return {headerLine(url), RestAnswers::pretty(session.restCommandList().body).trimmed()};
        } catch (const std::exception&) {
            return {};
        }
    }
    XmlDocument document;
    try {
        document = session.xcersGet(url).xml();
    } catch (const std::exception&) {
        return {};
    }
    QStringList lines{headerLine(url)};
    QString root = document.rootXml();
    // The serialiser ends with a line break; the text area would show it as an empty last line.
    if (root.endsWith(QLatin1Char('\n')))
        root.chop(1);
    // An empty root leaves only the header line.
    if (!root.isEmpty())
        lines.append(root);
    return lines;
}

} // namespace zappit
