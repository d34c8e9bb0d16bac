// Stands in for the XML service while the real one is not part of this tree; built only then.
#include "platform/error.h"
#include "platform/xml_document.h"

#include <QFile>

#include <pugixml.hpp>

#include <sstream>

namespace zappit {

// The parsed tree is held through a shared_ptr, so every XmlElement made from this document keeps
// the tree alive even after the XmlDocument itself is gone.
XmlDocument::XmlDocument() : doc_(std::make_shared<pugi::xml_document>()) {}

XmlDocument XmlDocument::parse(const QByteArray& bytes) {
    XmlDocument document;
    // If parsing fails, the tree is reset. A malformed buffer therefore gives an empty document
    // that isEmpty reports, and never a partly built tree.
    if (!document.doc_->load_buffer(bytes.constData(), static_cast<std::size_t>(bytes.size())))
        document.doc_->reset();
    return document;
}

XmlDocument XmlDocument::loadFile(const QString& path) {
    QFile file(path);
    // A file that cannot be opened gives the same empty document as a file that does not parse, so
    // callers only need to check isEmpty.
    return file.open(QIODevice::ReadOnly) ? parse(file.readAll()) : XmlDocument();
}

bool XmlDocument::isEmpty() const {
    return !doc_->document_element();
}

std::vector<XmlElement> XmlDocument::elementsByTagName(const QString& qualifiedName) const {
    std::vector<XmlElement> found;
    const std::string name = qualifiedName.toStdString();
    for (const pugi::xpath_node& hit : doc_->select_nodes("//*")) {
        if (name == hit.node().name())
            found.emplace_back(doc_, hit.node());
    }
    return found;
}

QString XmlDocument::rootXml() const {
    std::ostringstream out;
    doc_->document_element().print(out);
    return QString::fromStdString(out.str());
}

// Only the raw node pointer is stored. nodeOf rebuilds a pugi node from it, and doc_ keeps the
// tree that pointer points into alive.
XmlElement::XmlElement(std::shared_ptr<pugi::xml_document> doc, const pugi::xml_node& node)
    : doc_(std::move(doc)), node_(node.internal_object()) {}

namespace {
pugi::xml_node nodeOf(const void* node) {
    return pugi::xml_node(static_cast<pugi::xml_node_struct*>(const_cast<void*>(node)));
}
} // namespace

QString XmlElement::name() const {
    return QString::fromUtf8(nodeOf(node_).name());
}

std::optional<QString> XmlElement::attribute(const QString& name) const {
    const pugi::xml_attribute attribute = nodeOf(node_).attribute(name.toUtf8().constData());
    if (!attribute)
        return std::nullopt;
    return QString::fromUtf8(attribute.value());
}

QString XmlElement::firstChildText() const {
    const pugi::xml_node child = nodeOf(node_).first_child();
    // An element with no child node, such as <a/>, throws here instead of returning an empty
    // string. For <a>text</a> the child is the text node, and its value is returned.
    if (!child)
        throw Error(QStringLiteral("The element has no content."));
    return QString::fromUtf8(child.value());
}

} // namespace zappit
