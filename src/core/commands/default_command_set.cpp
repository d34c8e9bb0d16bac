/*
 * Fills every working slot code from a command list, read either from a file in the Ircc_Xml
 * directory or from the connected device, and reports the outcome through the message sink. apply
 * picks the source. Autodetect goes through readDevice and then applyDeviceList, while the three
 * file sets go through readFile. Both paths end in fill, which looks up each slot's name among the
 * "command" elements. A REST device's list is first rebuilt as an X-CERS-style document, so its
 * names match by the same rules. An Error while reading or filling becomes a warning and a false
 * result, and nothing is committed here.
 */
#include "core/commands/default_command_set.h"

#include "core/device/device_session.h"
#include "core/device/rest_answers.h"
#include "core/platform/error.h"
#include "core/app/program_paths.h"
#include "core/app/translations.h"
#include "core/platform/http/xml_document.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace zappit {

namespace {

const QString kCommandTag = QStringLiteral("command");
const QString kNameAttribute = QStringLiteral("name");
const QString kValueAttribute = QStringLiteral("value");
// A command named with this prefix also matches: "STR:Mute" fills the Mute slot just as "Mute"
// does.
const QString kPrefixedName = QStringLiteral("STR:");

bool isFileSource(int source) {
    return source == DefaultCommandSet::Bravia || source == DefaultCommandSet::BdPlayer ||
           source == DefaultCommandSet::AvReceiver;
}

// The value of the first element that names the slot, plainly or with the prefix.
QString codeFor(const QString& slotName, const std::vector<XmlElement>& commands) {
    // The first element that matches wins. Given name=Mute value=A followed by name=STR:Mute
    // value=B, Mute gets A. A nameless element met before the match throws, even if a later
    // element would have matched.
    for (const XmlElement& command : commands) {
        const std::optional<QString> name = command.attribute(kNameAttribute);
        if (!name)
            throw Error(QCoreApplication::translate("zappit::DefaultCommandSet", "A command has no name."));
        if (*name != slotName && *name != kPrefixedName + slotName)
            continue;
        const std::optional<QString> value = command.attribute(kValueAttribute);
        if (!value)
            throw Error(
                QCoreApplication::translate("zappit::DefaultCommandSet", "The command %1 has no value.")
                    .arg(*name));
        return *value;
    }
    // No element matched, so the slot shows "-".
    return DefaultCommandSet::noCommandMarker;
}

// The REST list in the form of an X-CERS one, so that its names meet the slots by the same rules.
XmlDocument restCommands(const std::vector<RestCommand>& commands) {
    // Escaping keeps a quote or ampersand in a REST name or value from breaking the built XML. A
    // name containing "&" is written as "&amp;" and parses back to "&".
    QString xml = QStringLiteral("<remoteCommandList>");
    for (const RestCommand& command : commands)
        xml += QStringLiteral("<command name=\"%1\" type=\"ircc\" value=\"%2\"/>")
                   .arg(command.name.toHtmlEscaped(), command.value.toHtmlEscaped());
    return XmlDocument::parse((xml + QStringLiteral("</remoteCommandList>")).toUtf8());
}

} // namespace

DefaultCommandSet::DefaultCommandSet(CommandSlots& slots, const DeviceSession& session, MessageSink tell)
    : slots_(slots), session_(session), tell_(std::move(tell)) {}

bool DefaultCommandSet::apply(int source) {
    // The device is read on the calling thread, through the same two halves that a threaded caller
    // uses.
    if (source == Autodetect)
        return applyDeviceList([this] { return readDevice(session_); });
    // Any other tag returns false without telling the user anything.
    if (!isFileSource(source))
        return false;
    try {
        fill(slots_, readFile(source));
    } catch (const Error&) {
        warn(Translations::text("zappit::DefaultCommandSet", fileErrorText));
        return false;
    }
    return true;
}

bool DefaultCommandSet::applyDeviceList(const std::function<XmlDocument()>& read) {
    try {
        fill(slots_, read());
    } catch (const Error&) {
        warn(Translations::text("zappit::DefaultCommandSet", deviceErrorText));
        return false;
    }
    // The success message is sent only after every slot has been filled.
    tell_({CommandSetMessage::Icon::Information,
           QCoreApplication::translate("zappit::DefaultCommandSet", "Information"),
           Translations::text("zappit::DefaultCommandSet", readyText)});
    return true;
}

void DefaultCommandSet::fill(CommandSlots& slots, const XmlDocument& document) {
    const std::vector<XmlElement> commands = document.elementsByTagName(kCommandTag);
    // Slots are filled in table order, so an Error thrown at one slot leaves all the earlier slots
    // changed.
    for (int index = 0; index < CommandSlotTable::kSlotCount; ++index) {
        const CommandSlot slot = CommandSlotTable::slotAt(index);
        slots.setWorkingCode(slot, codeFor(CommandSlotTable::name(slot), commands));
    }
}

XmlDocument DefaultCommandSet::readFile(int source) const {
    const QString path = ProgramPaths::irccXmlDir() + QLatin1Char('/') + fileName(source);
    // A missing set is told, then read all the same: it clears the table to "-", which shows the user
    // at a glance that nothing was found.
    if (!QFileInfo::exists(path))
        warn(missingFileText(source));
    return XmlDocument::loadFile(path);
}

XmlDocument DefaultCommandSet::readDevice(const DeviceSession& session) {
    // When the device offers a REST list, the request goes through restCommandList and url serves
    // only as text in the error messages.
    const bool rest = session.hasRestCommandList();
    const QString url =
        rest ? session.restCommandListUrl() : session.baseUrl + QStringLiteral("/getRemoteCommandList");
    const HttpResponse answer = rest ? session.restCommandList() : session.xcersGet(url);
    // A refusal or an error page is no empty list: read as one, it would wipe every code the user had.
    if (answer.status < 200 || answer.status > 299)
        throw Error(
            QCoreApplication::translate("zappit::DefaultCommandSet", "%1 answered with HTTP status %2.")
                .arg(url, QString::number(answer.status)));
    XmlDocument document = rest ? restCommands(RestAnswers::remoteControllerInfo(answer.body)) : answer.xml();
    // A list without any "command" element also throws, so autodetect never sets every slot to
    // "-".
    if (document.elementsByTagName(kCommandTag).empty())
        throw Error(
            QCoreApplication::translate("zappit::DefaultCommandSet", "%1 answered with no command list.")
                .arg(url));
    return document;
}

void DefaultCommandSet::warn(const QString& text) const {
    tell_({CommandSetMessage::Icon::Warning, QStringLiteral("Warning"), text});
}

QString DefaultCommandSet::fileName(int source) {
    switch (source) {
    case Bravia:
        return QStringLiteral("Bravia_default.xml");
    case BdPlayer:
        return QStringLiteral("BD_default.xml");
    case AvReceiver:
        return QStringLiteral("AVReceiver_default.xml");
    // Autodetect and unknown sources have no file, so the name is empty.
    default:
        return QString();
    }
}

QString DefaultCommandSet::missingFileText(int source) {
    return QStringLiteral(
               "Error reading default command list file.\nMake sure %1 exist in\nIrcc_Xml directory.")
        .arg(fileName(source));
}

} // namespace zappit
