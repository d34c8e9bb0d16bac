#include "core/platform/http/xml_document.h"

#include "core/platform/error.h"

#include <QCoreApplication>
#include <QFile>

#include <pugixml.hpp>

#include <sstream>

namespace zappit {

namespace {

// pugixml never expands DTD entities (only the predefined ones and character references), so a
// hostile device document cannot blow up in memory.
constexpr unsigned kParseOptions = pugi::parse_default;

// Calls visit(element, depth) for root and every element below it, in document order. Iterative, so
// that deeply nested input cannot exhaust the stack.
template <typename Visit> void forEachElement(const pugi::xml_node& root, Visit&& visit) {
    size_t depth = 0;
    for (pugi::xml_node node = root; node;) {
        if (node.type() == pugi::node_element)
            visit(node, depth);
        if (pugi::xml_node child = node.first_child()) {
            node = child;
            ++depth;
            continue;
        }
        while (node != root && !node.next_sibling()) {
            node = node.parent();
            --depth;
        }
        if (node == root)
            break;
        node = node.next_sibling();
    }
}

// Indenting costs the depth of every element in spaces: on a hostile, deeply nested answer that grows
// with the square of its size, so such a document is written without indentation.
constexpr size_t kMaxIndentChars = 4 * 1024 * 1024;
constexpr const char* kIndent = "  ";

unsigned formatFor(const pugi::xml_node& root) {
    size_t indentChars = 0;
    forEachElement(root, [&](const pugi::xml_node&, size_t depth) { indentChars += depth * 2; });
    return indentChars <= kMaxIndentChars ? pugi::format_default : pugi::format_raw;
}

pugi::xml_node nodeOf(const void* node) {
    return pugi::xml_node(static_cast<pugi::xml_node_struct*>(const_cast<void*>(node)));
}

} // namespace

XmlDocument::XmlDocument() : doc_(std::make_shared<pugi::xml_document>()) {}

XmlDocument XmlDocument::parse(const QByteArray& bytes) {
    XmlDocument result;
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

std::vector<XmlElement> XmlDocument::elementsByTagName(const QString& qualifiedName) const {
    std::vector<XmlElement> found;
    const std::string name = qualifiedName.toStdString();
    forEachElement(doc_->document_element(), [&](const pugi::xml_node& node, size_t) {
        if (name == node.name())
            found.emplace_back(doc_, node);
    });
    return found;
}

QString XmlDocument::rootXml() const {
    const pugi::xml_node root = doc_->document_element();
    if (!root)
        return QString();
    std::ostringstream out;
    root.print(out, kIndent, formatFor(root), pugi::encoding_utf8);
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

QString XmlElement::firstChildText() const {
    const pugi::xml_node child = nodeOf(node_).first_child();
    if (!child)
        throw Error(
            QCoreApplication::translate("zappit::XmlElement", "The element %1 has no content").arg(name()));
    return QString::fromUtf8(child.value());
}

} // namespace zappit
