#pragma once

#include "core/commands/command_slots.h"

#include <QString>

#include <functional>

namespace zappit {

class DeviceSession;
class XmlDocument;

// A message of the default-set buttons, told to whoever shows it: a modal box in the editor, a
// recorder in the tests.
struct CommandSetMessage {
    enum class Icon { Warning, Information };
    Icon icon;
    QString caption;
    QString text;
};

// Fills the 52 working codes at once from a list of commands: one of the files in "Ircc_Xml" or the
// command list the connected device reports. Every slot takes the value of the first "command"
// element named as the slot, or "STR:" and the slot's name; a slot without one gets "-". Nothing is
// committed: the editor's OK or Cancel decides.
class DefaultCommandSet {
public:
    // The editor's buttons carry these as their Tag.
    enum Source { Bravia = 1, BdPlayer = 2, Autodetect = 3, AvReceiver = 4 };

    using MessageSink = std::function<void(const CommandSetMessage&)>;

    static inline const QString noCommandMarker = QStringLiteral("-");
    static inline const QString deviceErrorText = QStringLiteral(QT_TRANSLATE_NOOP(
        "zappit::DefaultCommandSet", "Error reading command list of the device.\nMake sure Zappit is "
                                     "registered with your Sony device\nand your network is functioning "
                                     "properly."));
    static inline const QString fileErrorText = QStringLiteral(
        QT_TRANSLATE_NOOP("zappit::DefaultCommandSet", "Error reading default command list file."));
    static inline const QString readyText = QStringLiteral(QT_TRANSLATE_NOOP(
        "zappit::DefaultCommandSet", "Autodetection is ready.\nIf there are empty slots remained you can "
                                     "fill them manually\nusing the Get Command List menu item and "
                                     "copy/paste\nthe desired commands or you can try the default "
                                     "command sets."));

    // slots and session must outlive the set.
    DefaultCommandSet(CommandSlots& slots, const DeviceSession& session, MessageSink tell);

    // One button press: reads the source and fills the working codes, telling the user what went
    // wrong. Returns false when the source could not be read through: rows filled before the failure
    // keep their new codes, the others what they had. For Autodetect an answer that is no command
    // list (a status other than 2xx, no XML or JSON, no "command" element) is such a failure and
    // changes no code. Only Error is caught; anything else is a fault of the program and leaves.
    bool apply(int source);
    // Autodetect in two halves, for a device read off this thread: readDevice is the exchange with
    // the device (throws Error), applyDeviceList the rest, given what the read returned or threw.
    static XmlDocument readDevice(const DeviceSession& session);
    bool applyDeviceList(const std::function<XmlDocument()>& read);

    // "Bravia_default.xml", "BD_default.xml" or "AVReceiver_default.xml"; empty for Autodetect.
    static QString fileName(int source);
    // The warning for a set whose file is not there.
    static QString missingFileText(int source);

    // Fills every working code from the "command" elements of document, slot by slot in table order.
    // Throws Error at the first element that is examined without a "name", or that matches without a
    // "value"; the slots before it keep their new codes.
    static void fill(CommandSlots& slots, const XmlDocument& document);

private:
    XmlDocument readFile(int source) const;
    void warn(const QString& text) const;

    CommandSlots& slots_;
    const DeviceSession& session_;
    MessageSink tell_;
};

} // namespace zappit
