// Feeds arbitrary bytes to the XML reader that every device answer goes through, and reads the result
// the way the program does: elements by qualified name, their attributes and first child's text, and
// the root serialised. Whatever it serialises must read back to the same text.
#include "core/platform/error.h"
#include "core/platform/http/xml_document.h"

#include <QByteArray>
#include <QStringList>

#include <cstdint>
#include <cstdlib>

namespace {

// The names the program looks up, and one more taken from the input itself.
const QStringList kNames{QStringLiteral("av:X_CERS_ActionList_URL"), QStringLiteral("action"),
                         QStringLiteral("command"), QStringLiteral("text"), QStringLiteral("IRCCCode")};

void ReadLikeTheProgram(const zappit::XmlDocument& doc, const QString& name) {
    for (const zappit::XmlElement& element : doc.elementsByTagName(name)) {
        (void)element.name();
        (void)element.attribute(QStringLiteral("name"));
        (void)element.attribute(QStringLiteral("url"));
        (void)element.attribute(QStringLiteral("value"));
        try {
            (void)element.firstChildText();
        } catch (const zappit::Error&) {
            // An element without a child: an error for the caller, as intended.
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const zappit::XmlDocument doc = zappit::XmlDocument::parse(bytes);
    for (const QString& name : kNames)
        ReadLikeTheProgram(doc, name);
    const qsizetype open = bytes.indexOf('<');
    if (open >= 0)
        ReadLikeTheProgram(doc, QString::fromUtf8(bytes.mid(open + 1, 24)).section(QLatin1Char(' '), 0, 0));

    const QString xml = doc.rootXml();
    if (doc.isEmpty() != xml.isEmpty())
        std::abort();
    if (!xml.isEmpty() && zappit::XmlDocument::parse(xml.toUtf8()).rootXml() != xml)
        std::abort();
    return 0;
}
