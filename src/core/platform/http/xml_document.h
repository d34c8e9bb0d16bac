#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace pugi {
class xml_document;
class xml_node;
} // namespace pugi

namespace zappit {

class XmlElement;

// A parsed XML document. Anything that is not well-formed XML (an error page, an empty answer)
// gives an empty document rather than an error, as the device answers are read leniently.
class XmlDocument {
public:
    XmlDocument();
    static XmlDocument parse(const QByteArray& bytes);
    // A file that cannot be read or parsed gives an empty document.
    static XmlDocument loadFile(const QString& path);

    bool isEmpty() const;
    // Every element whose qualified name, prefix included as written ("av:X_CERS_ActionList_URL"),
    // equals qualifiedName, in document order.
    std::vector<XmlElement> elementsByTagName(const QString& qualifiedName) const;
    // The root element serialised as text; empty for an empty document.
    QString rootXml() const;

private:
    std::shared_ptr<pugi::xml_document> doc_;
};

// An element of an XmlDocument; keeps its document alive.
class XmlElement {
public:
    XmlElement(std::shared_ptr<pugi::xml_document> doc, const pugi::xml_node& node);
    QString name() const;
    std::optional<QString> attribute(const QString& name) const;
    // The value of the element's first child node (its text). Throws Error when it has no child.
    QString firstChildText() const;

private:
    std::shared_ptr<pugi::xml_document> doc_;
    const void* node_; // pugi::xml_node_struct*, kept opaque so callers need no pugixml header
};

} // namespace zappit
