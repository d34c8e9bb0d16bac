/*
 * Wraps pugixml so that the rest of the program sees a read-only document and its elements. Each
 * XmlDocument shares its parsed tree through a shared_ptr, and every XmlElement it hands out holds
 * the same pointer plus a raw node pointer, so an element stays usable after the document object
 * that found it is gone. A failed parse gives an empty document rather than an error.
 */
#include "platform/xml_document.h"

#include "platform/error.h"

#include <QFile>

#include <pugixml.hpp>

#include <sstream>

namespace zappit {

namespace {

// pugixml never expands DTD entities (only the predefined ones and character references), so a
// hostile device document cannot blow up in memory.
constexpr unsigned kParseOptions = pugi::parse_default;

// Rebuilds a pugixml handle from the raw node pointer an XmlElement stores.
pugi::xml_node nodeOf(const void* node) {
    return pugi::xml_node(static_cast<pugi::xml_node_struct*>(const_cast<void*>(node)));
}

} // namespace

// Every document, even an empty one, owns a tree, so doc_ is never null.
XmlDocument::XmlDocument() : doc_(std::make_shared<pugi::xml_document>()) {}

XmlDocument XmlDocument::parse(const QByteArray& bytes) {
    XmlDocument result;
    // Empty input skips the parser and yields an empty document.
    if (bytes.isEmpty())
        return result;
    const pugi::xml_parse_result parsed =
        result.doc_->load_buffer(bytes.constData(), size_t(bytes.size()), kParseOptions);
    // A document without a root element (only a declaration or comments) is as good as none.
    if (!parsed || !result.doc_->document_element())
        result.doc_->reset();
    return result;
}

XmlDocument XmlDocument::loadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return XmlDocument();
    return parse(file.readAll());
}

bool XmlDocument::isEmpty() const {
    return !doc_->document_element();
}

// The name is compared exactly, prefix included: "u:X_Data" does not match an element written
// "X_Data".
std::vector<XmlElement> XmlDocument::elementsByTagName(const QString& qualifiedName) const {
    std::vector<XmlElement> found;
    const std::string name = qualifiedName.toStdString();
    const pugi::xml_node root = doc_->document_element();
    if (!root)
        return found;
    // Preorder walk without recursion: deeply nested input must not exhaust the stack.
    for (pugi::xml_node node = root; node;) {
        if (node.type() == pugi::node_element && name == node.name())
            found.emplace_back(doc_, node);
        if (pugi::xml_node child = node.first_child()) {
            node = child;
            continue;
        }
        // Climbs until an ancestor has a next sibling; reaching root means the whole subtree is
        // done, and root's own siblings are never visited.
        while (node && node != root && !node.next_sibling())
            node = node.parent();
        if (!node || node == root)
            break;
        node = node.next_sibling();
    }
    return found;
}

QString XmlDocument::rootXml() const {
    const pugi::xml_node root = doc_->document_element();
    if (!root)
        return QString();
    std::ostringstream out;
    // Output is indented by two spaces per level.
    root.print(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return QString::fromStdString(out.str());
}

XmlElement::XmlElement(std::shared_ptr<pugi::xml_document> doc, const pugi::xml_node& node)
    : doc_(std::move(doc)), node_(node.internal_object()) {}

QString XmlElement::name() const {
    return QString::fromUtf8(nodeOf(node_).name());
}

std::optional<QString> XmlElement::attribute(const QString& name) const {
    const pugi::xml_attribute attr = nodeOf(node_).attribute(name.toUtf8().constData());
    if (!attr)
        return std::nullopt;
    return QString::fromUtf8(attr.value());
}

// Only the first child node's value is returned: for "<a>text</a>" that is "text", for
// "<a><b/></a>" it is empty, and "<a/>" throws.
QString XmlElement::firstChildText() const {
    const pugi::xml_node child = nodeOf(node_).first_child();
    if (!child)
        throw Error(QStringLiteral("The element %1 has no content").arg(name()));
    return QString::fromUtf8(child.value());
}

} // namespace zappit
