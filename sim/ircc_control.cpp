/*
 * Checks a SOAP X_SendIRCC request and answers it: either the stored OK body together with the
 * accepted code, or a fault with no code. handle runs its checks in a fixed order: the SOAPAction
 * header, the XML parse, Envelope and Body, the action element, its single IRCCCode argument, and
 * finally the known codes. The first check that fails picks the fault, and every fault is built
 * from one bundled template.
 */
#include "ircc_control.h"

#include <QFile>

#include <pugixml.hpp>

#include <string_view>

namespace zappit::sim {

namespace {

constexpr std::string_view kSoapNamespace = "http://schemas.xmlsoap.org/soap/envelope/";
constexpr std::string_view kIrccNamespace = "urn:schemas-sony-com:service:IRCC:1";
const QString kSoapAction = QStringLiteral("\"urn:schemas-sony-com:service:IRCC:1#X_SendIRCC\"");

std::string_view localName(pugi::xml_node node) {
    std::string_view name = node.name();
    const auto colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Namespaces matter, prefixes do not: a client may call the envelope "SOAP-ENV" or "s".
std::string_view namespaceOf(pugi::xml_node node) {
    // Looks for the declaration of the node's prefix (xmlns:s for s:Envelope, or the default xmlns
    // when unprefixed) on the node and then on each ancestor. It returns empty when none is found,
    // so an undeclared prefix never matches.
    std::string_view name = node.name();
    const auto colon = name.find(':');
    const std::string attribute =
        colon == std::string_view::npos ? "xmlns" : "xmlns:" + std::string(name.substr(0, colon));
    for (auto n = node; n; n = n.parent())
        if (auto a = n.attribute(attribute.c_str()))
            return a.value();
    return {};
}

bool is(pugi::xml_node node, std::string_view ns, std::string_view name) {
    return node && localName(node) == name && namespaceOf(node) == ns;
}

// Skips any child that is not an element.
pugi::xml_node firstElement(pugi::xml_node parent) {
    for (auto child : parent.children())
        if (child.type() == pugi::node_element)
            return child;
    return {};
}

QByteArray faultTemplate() {
    QFile file(QStringLiteral(":/sim/soap/X_SendIRCC_fault_800.xml"));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

} // namespace

IrccControl::IrccControl(QHash<QString, QString> commands, QByteArray okResponse)
    : commands_(std::move(commands)), okResponse_(std::move(okResponse)) {}

IrccControl::Result IrccControl::handle(const QString& soapAction, const QByteArray& envelope) const {
    if (soapAction != kSoapAction)
        return {fault(401, "Invalid Action"), std::nullopt};
    pugi::xml_document doc;
    if (!doc.load_buffer(envelope.constData(), size_t(envelope.size())))
        return {fault(402, "Invalid Args"), std::nullopt};
    const auto root = firstElement(doc);
    const auto body = is(root, kSoapNamespace, "Envelope")
                          ? root.find_child([](pugi::xml_node n) { return is(n, kSoapNamespace, "Body"); })
                          : pugi::xml_node();
    if (!body)
        return {fault(402, "Invalid Args"), std::nullopt};
    const auto action = firstElement(body);
    if (!is(action, kIrccNamespace, "X_SendIRCC"))
        return {fault(401, "Invalid Action"), std::nullopt};
    const auto argument = firstElement(action);
    // The argument must be the action's first element, named exactly IRCCCode with no prefix, and
    // must appear only once. A second IRCCCode is rejected as bad arguments.
    if (!argument || std::string_view(argument.name()) != "IRCCCode" ||
        argument.next_sibling(argument.name()))
        return {fault(402, "Invalid Args"), std::nullopt};
    const QString code = QString::fromUtf8(argument.child_value()).trimmed();
    if (!commands_.contains(code))
        return {fault(800, "Cannot accept the IRCC Code"), std::nullopt};
    return {HttpAnswer::xml(okResponse_), code};
}

HttpAnswer IrccControl::fault(int code, const QString& description) {
    // The template is read once, on first use. The replacements below rely on its text holding
    // errorCode 800 and that description word for word, and every fault goes out with HTTP status
    // 500.
    static const QByteArray tmpl = faultTemplate();
    QByteArray body = tmpl;
    body.replace("<errorCode>800</errorCode>", "<errorCode>" + QByteArray::number(code) + "</errorCode>");
    body.replace("Cannot accept the IRCC Code", description.toUtf8());
    return {500, body};
}

} // namespace zappit::sim
