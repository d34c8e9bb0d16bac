/*
 * Builds the XML documents and the command table that a simulated device serves, starting from its
 * kind's captured documents. The constructor rewrites the description once, setting its addresses,
 * UDN, friendly name and optional IRCC control URL, and records the paths the router compares. It
 * then fills the IRCC code-to-name table from either the X-CERS command list or the REST remote
 * controller info, and adds codes from the description's own list. The per-request getters return
 * the stored bytes unless a fault applies; then they re-parse and edit a copy or cut it short, so
 * faults can change between requests without rebuilding anything.
 */
#include "device_documents.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrl>

#include <pugixml.hpp>

#include <sstream>
#include <stdexcept>

namespace zappit::sim {

namespace {

const char* const kIrccServiceId = "urn:schemas-sony-com:serviceId:IRCC";
const char* const kIrccServiceType = "urn:schemas-sony-com:service:IRCC:1";

// The captures hold the LAN addresses of the devices they came from; the simulator answers for them.
QByteArray pointAt(const QByteArray& xml, const QString& origin) {
    static const QRegularExpression address(R"(http://\d{1,3}(\.\d{1,3}){3}(:\d+)?)");
    return QString::fromUtf8(xml).replace(address, origin).toUtf8();
}

pugi::xml_document parse(const QByteArray& xml) {
    pugi::xml_document doc;
    // Only built-in resources pass through here, so a parse failure throws out of construction or
    // out of the request.
    if (!doc.load_buffer(xml.constData(), size_t(xml.size())))
        throw std::runtime_error("a built-in simulator document does not parse");
    return doc;
}

QByteArray serialise(const pugi::xml_document& doc) {
    std::ostringstream out;
    // Saved with two-space indentation.
    doc.save(out, "  ");
    return QByteArray::fromStdString(out.str());
}

// A document that stops in the middle of a tag, as a device that crashed mid-answer sends it.
QByteArray cutOff(const QByteArray& xml) {
    // Example: a 100-byte document keeps its first 50 bytes and gains a lone <, 51 bytes in all.
    return xml.left(xml.size() / 2) + "<";
}

pugi::xml_node irccService(const pugi::xml_document& doc) {
    // The service is chosen by its serviceId, not by its position; when it is absent, pugixml
    // returns a null node whose values read as empty.
    return doc
        .select_node(
            (std::string("/root/device/serviceList/service[serviceId='") + kIrccServiceId + "']").c_str())
        .node();
}

pugi::xml_node actionListUrlElement(const pugi::xml_document& doc) {
    // local-name() matches the element whatever namespace prefix it carries.
    return doc.select_node("//*[local-name()='X_CERS_ActionList_URL']").node();
}

QString pathOf(const char* url) {
    return QUrl(QString::fromUtf8(url)).path();
}

} // namespace

DeviceDocuments::DeviceDocuments(const DeviceProfile& profile, const QString& origin, const QString& udn,
                                 const QString& friendlyName) {
    // Addresses are rewritten before parsing, so every URL read below already points at origin.
    auto description = parse(pointAt(profile.description, origin));
    auto device = description.child("root").child("device");
    device.child("UDN").text().set(udn.toUtf8().constData());
    device.child("friendlyName").text().set(friendlyName.toUtf8().constData());
    deviceType_ = QString::fromUtf8(device.child_value("deviceType"));
    for (auto service : device.child("serviceList").children("service"))
        serviceTypes_ << QString::fromUtf8(service.child_value("serviceType"));
    auto ircc = irccService(description);
    // Only a profile with irccControlPath overrides the captured control URL, and it does so with
    // an absolute URL on origin.
    if (!profile.irccControlPath.isEmpty())
        ircc.child("controlURL").text().set((origin + profile.irccControlPath).toUtf8().constData());
    // Paths, not URLs, are kept because the router compares request paths.
    controlPath_ = pathOf(ircc.child_value("controlURL"));
    scpdPath_ = pathOf(ircc.child_value("SCPDURL"));
    // Serialised before the code list below is read; that loop only reads the tree.
    description_ = serialise(description);

    if (profile.hasXcers())
        readXcersDocuments(profile, origin);
    else
        readRestCommands(profile);
    // The codes the description lists (Power, Power ON, Power OFF) work as well, whatever the list says.
    for (auto code : device.child("av:X_IRCCCodeList").children("av:X_IRCCCode")) {
        const QString value = QString::fromUtf8(code.child_value()).trimmed();
        if (!value.isEmpty() && !commands_.contains(value))
            commands_.insert(value, QString::fromUtf8(code.attribute("command").value()));
    }
}

void DeviceDocuments::readXcersDocuments(const DeviceProfile& profile, const QString& origin) {
    actionList_ = pointAt(profile.actionList, origin);
    // The register URL already carries origin after the rewrite, and only its path is kept.
    auto actions = parse(actionList_);
    auto reg = actions.select_node("/actionList/action[@name='register']").node();
    const QString registerPath = pathOf(reg.attribute("url").value());
    // Example: /cers/api/register gives the prefix /cers/api.
    actionPrefix_ = registerPath.left(registerPath.lastIndexOf('/'));

    commandList_ = pointAt(profile.commandList, origin);
    const auto commands = parse(commandList_);
    // Only commands of type ircc enter the table; for a repeated code, the last name wins.
    for (auto command : commands.child("remoteCommandList").children("command"))
        if (std::string_view(command.attribute("type").value()) == "ircc")
            commands_.insert(QString::fromUtf8(command.attribute("value").value()),
                             QString::fromUtf8(command.attribute("name").value()));
    systemInformation_ = profile.systemInformation;
}

void DeviceDocuments::readRestCommands(const DeviceProfile& profile) {
    // The result array's second element lists the commands as objects with name and value.
    const auto doc = QJsonDocument::fromJson(profile.remoteControllerInfo);
    for (const auto& entry : doc.object()["result"].toArray().at(1).toArray()) {
        const auto command = entry.toObject();
        commands_.insert(command["value"].toString(), command["name"].toString());
    }
    // An empty table is taken as a broken resource and stops construction.
    if (commands_.isEmpty())
        throw std::runtime_error("the built-in REST command list holds no command");
}

QByteArray DeviceDocuments::description(const SimulatorFaults& faults) const {
    // In the common case no fault edits the description, and the stored bytes go out without
    // re-parsing.
    if (!faults.contains(SimulatorFault::NoIrccService) && !faults.contains(SimulatorFault::NoActionList))
        return description_;
    auto doc = parse(description_);
    if (faults.contains(SimulatorFault::NoIrccService)) {
        auto service = irccService(doc);
        // Removing the service also drops its control and SCPD URLs from the served document.
        service.parent().remove_child(service);
    }
    if (faults.contains(SimulatorFault::NoActionList)) {
        auto url = actionListUrlElement(doc);
        url.parent().remove_child(url);
    }
    return serialise(doc);
}

QByteArray DeviceDocuments::actionList(const SimulatorFaults& faults) const {
    QByteArray xml = actionList_;
    // RegisterMissing takes precedence when both register faults are active.
    if (faults.contains(SimulatorFault::RegisterMissing) ||
        faults.contains(SimulatorFault::RegisterNotFirst)) {
        auto doc = parse(xml);
        auto list = doc.child("actionList");
        // append_move puts the register action at the end of the list, so it is no longer the
        // first action.
        auto reg = list.find_child_by_attribute("action", "name", "register");
        if (faults.contains(SimulatorFault::RegisterMissing))
            list.remove_child(reg);
        else
            list.append_move(reg);
        xml = serialise(doc);
    }
    // MalformedXml is applied last, so it cuts the already edited document.
    return faults.contains(SimulatorFault::MalformedXml) ? cutOff(xml) : xml;
}

QByteArray DeviceDocuments::commandList(const SimulatorFaults& faults) const {
    return faults.contains(SimulatorFault::MalformedXml) ? cutOff(commandList_) : commandList_;
}

QByteArray DeviceDocuments::systemInformation(const SimulatorFaults& faults) const {
    return faults.contains(SimulatorFault::MalformedXml) ? cutOff(systemInformation_) : systemInformation_;
}

QByteArray DeviceDocuments::textAnswer(const QString& text, const SimulatorFaults& faults) {
    pugi::xml_document doc;
    // The document is saved raw without indentation, giving output such as <?xml version="1.0"
    // encoding="UTF-8"?><text>abc</text>.
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    doc.append_child("text").text().set(text.toUtf8().constData());
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw);
    const QByteArray xml = QByteArray::fromStdString(out.str());
    return faults.contains(SimulatorFault::MalformedXml) ? cutOff(xml) : xml;
}

QStringList DeviceDocuments::serviceTypes(const SimulatorFaults& faults) const {
    QStringList types = serviceTypes_;
    // The SSDP advertisement is built from this list too, so NoIrccService also hides the service
    // from discovery.
    if (faults.contains(SimulatorFault::NoIrccService))
        types.removeAll(QString::fromLatin1(kIrccServiceType));
    return types;
}

} // namespace zappit::sim
